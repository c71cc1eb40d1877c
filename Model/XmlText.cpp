#include "Model/XmlText.h"

#include "Model/XmlCharacters.h"
#include "Model/XmlNode.h"
#include "Model/XmlValues.h"
#include "Platform/DocumentNesting.h"

#include <boost/property_tree/detail/rapidxml.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <algorithm>
#include <iterator>
#include <exception>
#include <memory>
#include <type_traits>

namespace {

using Tree = boost::property_tree::ptree;
namespace rapidxml = boost::property_tree::detail::rapidxml;
namespace xml_parser = boost::property_tree::xml_parser;

// The document is parsed with the property-tree reader's own parser, which
// is not a documented interface of Boost: these checks stop the compilation
// should a release change how it is called here (a document is its first
// node, parse<flags> parses a writable text in place, an error tells where
// it stopped).
using ParsedDocument = rapidxml::xml_document<char>;
static_assert(std::is_base_of_v<rapidxml::xml_node<char>, ParsedDocument>);
static_assert(std::is_same_v<decltype(&ParsedDocument::parse<0>), void (ParsedDocument::*)(char*)>);
static_assert(std::is_base_of_v<std::exception, rapidxml::parse_error>);
static_assert(std::is_same_v<decltype(&rapidxml::parse_error::where<char>), char* (rapidxml::parse_error::*)() const>);

const std::string& attributesKey = XmlNode::attributesKey;
const std::string& textKey = XmlNode::textKey;
const std::string& commentKey = XmlNode::commentKey;

// ---- Reading ----

template <int ParseFlags>
void parseDocument(rapidxml::xml_document<char>& document, char* text)
{
    document.parse<ParseFlags>(text);
}

void parseWithFlags(rapidxml::xml_document<char>& document, char* text, int flags)
{
    constexpr int trimmed = rapidxml::parse_normalize_whitespace | rapidxml::parse_trim_whitespace;
    const bool trim = flags & xml_parser::trim_whitespace;
    if (flags & xml_parser::no_comments) {
        if (trim)
            parseDocument<trimmed>(document, text);
        else
            parseDocument<0>(document, text);
    } else {
        if (trim)
            parseDocument<trimmed | rapidxml::parse_comment_nodes>(document, text);
        else
            parseDocument<rapidxml::parse_comment_nodes>(document, text);
    }
}

// Parses the text in place into the document, refusing what the nesting
// check refuses; parse errors become property-tree reader errors.
void parseChecked(rapidxml::xml_document<char>& document, char* text, std::size_t length, int flags)
{
    if (!Platform::xmlNestingWithin(std::string_view(text, length)))
        throw xml_parser::xml_parser_error("elements nested too deeply", std::string(), 0);
    try {
        parseWithFlags(document, text, flags);
    } catch (const rapidxml::parse_error& error) {
        const long line = static_cast<long>(std::count(text, error.where<char>(), '\n') + 1);
        throw xml_parser::xml_parser_error(error.what(), std::string(), line);
    }
}

// ---- Writing ----

// Writes a property tree as the property-tree XML writer does without
// indentation, escaping as described in the header.
class XmlWriter
{
public:
    XmlWriter(std::vector<unsigned char>& out, XmlTextBreaks breaks, const StreamedChildren& streamed)
        : m_out(out), m_referenceBreaksInText(breaks == XmlTextBreaks::Referenced), m_streamed(streamed)
    {
    }

    // Text has no place outside the root element (a reader keeps a CDATA
    // section there as the document's own text): only comments and
    // elements are written at the document level.
    void document(const Tree& tree)
    {
        put("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
        children(tree, false);
    }

private:
    void put(const char* text, std::size_t length)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(text);
        m_out.insert(m_out.end(), bytes, bytes + length);
    }
    void put(const std::string& text) { put(text.data(), text.size()); }
    void put(const char* text) { put(text, std::char_traits<char>::length(text)); }
    void put(char c) { m_out.push_back(static_cast<unsigned char>(c)); }

    // Text or an attribute value: markup characters escaped, characters XML
    // cannot carry replaced.
    void escaped(const std::string& text, bool attribute)
    {
        const bool blanksOnly = text.find_first_not_of(' ') == std::string::npos;
        if (!blanksOnly && XmlCharacters::isPlainAscii(text.data(), text.size())) {
            put(text);
            return;
        }
        std::size_t at = 0;
        if (blanksOnly && !text.empty()) {
            // A reader that trims blanks would otherwise lose the whole text.
            put("&#32;");
            at = 1;
        }
        while (at < text.size()) {
            const char c = text[at];
            if (const char* reference = referenceFor(c, attribute || m_referenceBreaksInText)) {
                put(reference);
                ++at;
                continue;
            }
            bool allowed = false;
            const std::size_t size = XmlCharacters::sequenceAt(text.data() + at, text.size() - at, allowed);
            if (allowed)
                put(text.data() + at, size);
            else
                put(XmlCharacters::replacement);
            at += size;
        }
    }

    static const char* referenceFor(char c, bool attribute)
    {
        switch (c) {
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '&':
            return "&amp;";
        case '"':
            return "&quot;";
        case '\'':
            return "&apos;";
        case '\r':
            return "&#13;";
        case '\n':
            return attribute ? "&#10;" : nullptr;
        case '\t':
            return attribute ? "&#9;" : nullptr;
        default:
            return nullptr;
        }
    }

    // A comment's text, kept well-formed: no "--" inside and no "-" at its
    // end.
    void comment(const std::string& text)
    {
        std::string allowed;
        XmlCharacters::appendAllowed(allowed, text.data(), text.size());
        put("<!--");
        for (std::size_t i = 0; i < allowed.size(); ++i) {
            put(allowed[i]);
            if (allowed[i] == '-' && (i + 1 == allowed.size() || allowed[i + 1] == '-'))
                put(' ');
        }
        put("-->");
    }

    // Only a node whose text is empty and whose children are all attribute
    // containers is written as an empty element.
    void element(const std::string& name, const Tree& node)
    {
        put('<');
        put(name);
        // Only the first attribute container is written; a node whose text
        // is empty and whose children are all attribute containers is written
        // as an empty element.
        const Tree* attributes = nullptr;
        bool attributesOnly = node.data().empty();
        for (const Tree::value_type& child : node) {
            if (child.first != attributesKey)
                attributesOnly = false;
            else if (!attributes)
                attributes = &child.second;
        }
        if (attributes) {
            for (const Tree::value_type& attribute : *attributes) {
                put(' ');
                put(attribute.first);
                put("=\"");
                escaped(attribute.second.data(), true);
                put('"');
            }
        }
        const bool streamed = &node == m_streamed.parent && m_streamed.make;
        if (attributesOnly && !streamed) {
            put("/>");
            return;
        }
        // An element whose streamed children turn out to be none stays an
        // empty element when it holds nothing else.
        bool opened = !attributesOnly;
        if (opened) {
            put('>');
            content(node);
        }
        if (streamed) {
            m_streamed.make([&](const std::string& childName, const Tree& child) {
                if (!opened) {
                    put('>');
                    opened = true;
                }
                element(childName, child);
            });
        }
        if (!opened) {
            put("/>");
            return;
        }
        put("</");
        put(name);
        put('>');
    }

    void content(const Tree& node)
    {
        if (!node.data().empty())
            escaped(node.data(), false);
        children(node, true);
    }

    void children(const Tree& node, bool withText)
    {
        for (const Tree::value_type& child : node) {
            if (child.first == attributesKey || (child.first == textKey && !withText))
                continue;
            if (child.first == commentKey)
                comment(child.second.data());
            else if (child.first == textKey)
                escaped(child.second.data(), false);
            else
                element(child.first, child.second);
        }
    }

    std::vector<unsigned char>& m_out;
    bool m_referenceBreaksInText;
    const StreamedChildren& m_streamed;
};

} // namespace

void parseXmlInPlace(char* text, std::size_t length, Tree& tree, int flags)
{
    rapidxml::xml_document<char> document;
    parseChecked(document, text, length, flags);
    Tree local;
    for (const rapidxml::xml_node<char>* node = document.first_node(); node; node = node->next_sibling())
        XmlNode::append(*node, local, flags);
    tree.swap(local);
}

bool readXmlRootInPlace(char* text, std::size_t length, const std::function<void(const XmlNode&)>& read)
{
    rapidxml::xml_document<char> document;
    parseChecked(document, text, length, 0);
    for (const rapidxml::xml_node<char>* node = document.first_node(); node; node = node->next_sibling()) {
        if (node->type() == rapidxml::node_element) {
            read(XmlNode(*node, 0));
            return true;
        }
    }
    return false;
}

void readXmlFromStream(std::istream& stream, Tree& tree, int flags)
{
    std::vector<char> text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (!stream.good())
        throw xml_parser::xml_parser_error("read error", std::string(), 0);
    const std::size_t length = text.size();
    text.push_back('\0');
    parseXmlInPlace(text.data(), length, tree, flags);
}

Tree readXmlText(const std::string& text)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    Tree tree;
    parseXmlInPlace(buffer.data(), text.size(), tree, 0);
    return tree;
}

void appendXmlText(const Tree& tree, std::vector<unsigned char>& out)
{
    appendXmlText(tree, out, XmlTextBreaks::Raw);
}

void appendXmlText(const Tree& tree, std::vector<unsigned char>& out, XmlTextBreaks breaks)
{
    appendXmlText(tree, out, breaks, StreamedChildren());
}

void appendXmlText(const Tree& tree, std::vector<unsigned char>& out, XmlTextBreaks breaks,
                   const StreamedChildren& streamed)
{
    XmlWriter(out, breaks, streamed).document(tree);
}

std::string writeXmlText(const Tree& tree)
{
    std::vector<unsigned char> out;
    appendXmlText(tree, out);
    return std::string(out.begin(), out.end());
}
