#pragma once

#include <string>
#include <vector>

namespace TRLN_Communications {

// Splits the header of an HTTP message into its lines. The subclasses read
// the first line and the header fields they need.
class HTTPParser
{
public:
    HTTPParser() = default;
    virtual ~HTTPParser() = default;

    // A hook for subclasses; does nothing here.
    virtual void reset();
    // Replaces the lines by the non-empty pieces of text that end in CR LF;
    // what follows the last CR LF (a body) is ignored. True when at least
    // one line was found; false for a null text.
    virtual bool parse(const char* text);

    const std::vector<std::string>& getLines() const { return lines; }

protected:
    // The header lines, re-joined as a header block that ends in the blank
    // line, for a parser that frames the header itself.
    std::string headerBlock() const;

    std::vector<std::string> lines;
};

} // namespace TRLN_Communications
