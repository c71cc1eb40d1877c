/*
 * Cuts a message at each CR LF into stored lines, which headerBlock can join again for a framing
 * parser.
 */
#include "Controller/Communications/Http/HTTPParser.h"

#include <boost/algorithm/string/finder.hpp>
#include <boost/algorithm/string/iter_find.hpp>

namespace TRLN_Communications {

void HTTPParser::reset()
{
}

bool HTTPParser::parse(const char* text)
{
    if (text == nullptr)
        return false;
    std::vector<std::string> pieces;
    boost::algorithm::iter_split(pieces, std::string(text), boost::algorithm::first_finder("\r\n"));
    // "A\r\n\r\nB" splits into "A", "" and "B": B is dropped here and the empty piece below,
    // leaving "A". Text without CR LF loses its only piece, so parse returns false.
    if (!pieces.empty())
        pieces.pop_back(); // the text after the last CR LF
    lines.clear();
    for (std::string& piece : pieces) {
        if (!piece.empty())
            lines.push_back(std::move(piece));
    }
    return !lines.empty();
}

std::string HTTPParser::headerBlock() const
{
    std::string block;
    for (const std::string& line : lines)
        block += line + "\r\n";
    return block + "\r\n";
}

} // namespace TRLN_Communications
