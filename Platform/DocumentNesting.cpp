#include "Platform/DocumentNesting.h"

#include <boost/property_tree/detail/rapidxml.hpp>

#include <algorithm>
#include <type_traits>

namespace Platform {

namespace {

// The character classes of the property-tree XML reader, taken from its own
// tables so that the scan splits names exactly where the reader does.
// They are not a documented interface of Boost: these checks stop the
// compilation should a release change what the scan reads, a table of 256
// bytes per class indexed by the character's unsigned value.
using ReaderTables = boost::property_tree::detail::rapidxml::internal::lookup_tables<0>;
static_assert(std::is_same_v<decltype(ReaderTables::lookup_whitespace), const unsigned char[256]>);
static_assert(std::is_same_v<decltype(ReaderTables::lookup_node_name), const unsigned char[256]>);
static_assert(std::is_same_v<decltype(ReaderTables::lookup_attribute_name), const unsigned char[256]>);

bool isWhitespace(char c)
{
    return ReaderTables::lookup_whitespace[static_cast<unsigned char>(c)] != 0;
}

bool isNameChar(char c)
{
    return ReaderTables::lookup_node_name[static_cast<unsigned char>(c)] != 0;
}

bool isAttributeNameChar(char c)
{
    return ReaderTables::lookup_attribute_name[static_cast<unsigned char>(c)] != 0;
}

// Walks the markup of an XML text the way the reader's recursive descent
// does, keeping only the element depth. Wherever the reader would stop with
// an error the walk stops too (the reader enters no further level there);
// where the reader would stop at a NUL byte inside text, a comment or a
// value, the walk may go on, which can only count more levels, never fewer.
class XmlDepthScan
{
public:
    explicit XmlDepthScan(std::string_view text) : m_text(text) {}

    // False as soon as an element opens deeper than `limit`.
    bool within(std::size_t limit)
    {
        std::size_t depth = 0;
        while (skipToMarkup()) {
            if (at(1) == '/') {
                // An end tag at the top level is an error for the reader.
                if (depth == 0 || !skipEndTag())
                    return true;
                --depth;
                continue;
            }
            ++m_pos; // '<'
            switch (at(0)) {
            case '?':
                if (!skipInstruction())
                    return true;
                break;
            case '!':
                if (!skipDeclaration())
                    return true;
                break;
            default: {
                // An empty element is a level of its own too.
                bool opened = false;
                if (!skipStartTag(opened))
                    return true;
                if (depth + 1 > limit)
                    return false;
                if (opened)
                    ++depth;
            }
            }
        }
        return true;
    }

private:
    // The character `offset` places ahead; NUL past the end.
    char at(std::size_t offset) const
    {
        return m_pos + offset < m_text.size() ? m_text[m_pos + offset] : '\0';
    }

    bool startsWith(std::string_view word, std::size_t offset) const
    {
        return m_text.substr(std::min(m_text.size(), m_pos + offset)).substr(0, word.size()) == word;
    }

    template <typename Predicate>
    void skipWhile(Predicate predicate)
    {
        while (m_pos < m_text.size() && predicate(m_text[m_pos]))
            ++m_pos;
    }

    // Moves past `terminator`; false when the text ends first.
    bool skipPast(std::string_view terminator)
    {
        const std::size_t found = m_text.find(terminator, m_pos);
        if (found == std::string_view::npos)
            return false;
        m_pos = found + terminator.size();
        return true;
    }

    // Moves to the next '<'; false when there is none.
    bool skipToMarkup()
    {
        const std::size_t found = m_text.find('<', m_pos);
        if (found == std::string_view::npos)
            return false;
        m_pos = found;
        return true;
    }

    // At "</": the name, blanks and '>'.
    bool skipEndTag()
    {
        m_pos += 2;
        skipWhile(isNameChar);
        skipWhile(isWhitespace);
        if (at(0) != '>')
            return false;
        ++m_pos;
        return true;
    }

    // After '<', at '?': the XML declaration or a processing instruction,
    // both up to "?>".
    bool skipInstruction()
    {
        ++m_pos;
        const bool declaration = (at(0) == 'x' || at(0) == 'X') && (at(1) == 'm' || at(1) == 'M')
                                 && (at(2) == 'l' || at(2) == 'L') && isWhitespace(at(3));
        if (declaration)
            m_pos += 4;
        return skipPast("?>");
    }

    // After '<', at '!': a comment, a CDATA section, the document type, or
    // any other "<!" markup up to the next '>'.
    bool skipDeclaration()
    {
        if (at(1) == '-' && at(2) == '-') {
            m_pos += 3;
            return skipPast("-->");
        }
        if (startsWith("[CDATA[", 1)) {
            m_pos += 8;
            return skipPast("]]>");
        }
        if (startsWith("DOCTYPE", 1) && isWhitespace(at(8))) {
            m_pos += 9;
            return skipDocumentType();
        }
        ++m_pos;
        return skipPast(">");
    }

    // Up to the '>' that ends the document type; an internal subset in
    // brackets (nested brackets counted) may hold '>' characters.
    bool skipDocumentType()
    {
        while (at(0) != '>') {
            if (m_pos >= m_text.size())
                return false;
            if (at(0) == '[') {
                ++m_pos;
                for (int brackets = 1; brackets > 0; ++m_pos) {
                    if (m_pos >= m_text.size())
                        return false;
                    if (at(0) == '[')
                        ++brackets;
                    else if (at(0) == ']')
                        --brackets;
                }
            } else {
                ++m_pos;
            }
        }
        ++m_pos;
        return true;
    }

    // After '<', at an element's name: the name, the attributes and the end
    // of the tag. `opened` tells a start tag ('>') from an empty element
    // ("/>").
    bool skipStartTag(bool& opened)
    {
        const std::size_t name = m_pos;
        skipWhile(isNameChar);
        if (m_pos == name)
            return false;
        skipWhile(isWhitespace);
        if (!skipAttributes())
            return false;
        if (at(0) == '>') {
            ++m_pos;
            opened = true;
            return true;
        }
        if (at(0) == '/' && at(1) == '>') {
            m_pos += 2;
            return true;
        }
        return false;
    }

    // name = 'value' or name = "value", each followed by optional blanks.
    bool skipAttributes()
    {
        while (isAttributeNameChar(at(0))) {
            skipWhile(isAttributeNameChar);
            skipWhile(isWhitespace);
            if (at(0) != '=')
                return false;
            ++m_pos;
            skipWhile(isWhitespace);
            const char quote = at(0);
            if (quote != '\'' && quote != '"')
                return false;
            ++m_pos;
            const std::size_t closing = m_text.find(quote, m_pos);
            if (closing == std::string_view::npos)
                return false;
            m_pos = closing + 1;
            skipWhile(isWhitespace);
        }
        return true;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

bool xmlNestingWithin(std::string_view text, std::size_t limit)
{
    return XmlDepthScan(text).within(limit);
}

bool jsonNestingWithin(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > limit)
                return false;
            break;
        case ']':
        case '}':
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace Platform
