/*
 * Gives access to a parsed rapidxml document in two ways: visiting a node's attributes and
 * children one by one, or copying a subtree into a property tree. Both pass names and values
 * through XmlCharacters and follow the same reader flags. Nodes refer to the parsed document and
 * do not own it.
 */
#include "Model/XmlNode.h"

#include "Model/XmlCharacters.h"
#include "Model/XmlValues.h"

#include <boost/property_tree/detail/rapidxml.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <cstddef>
#include <type_traits>
#include <utility>

namespace {

using Tree = boost::property_tree::ptree;
namespace rapidxml = boost::property_tree::detail::rapidxml;
namespace xml_parser = boost::property_tree::xml_parser;

// The parsed document is the property-tree reader's own parser, which is not
// a documented interface of Boost: these checks stop the compilation should
// a release change the calls made here (names and values as a pointer and a
// length, the node's type, the first child, attribute and sibling).
using ParsedNode = rapidxml::xml_node<char>;
using ParsedAttribute = rapidxml::xml_attribute<char>;
static_assert(std::is_same_v<decltype(std::declval<const ParsedNode&>().name()), char*>);
static_assert(std::is_same_v<decltype(std::declval<const ParsedNode&>().name_size()), std::size_t>);
static_assert(std::is_same_v<decltype(std::declval<const ParsedNode&>().value()), char*>);
static_assert(std::is_same_v<decltype(std::declval<const ParsedNode&>().value_size()), std::size_t>);
static_assert(std::is_same_v<decltype(std::declval<const ParsedNode&>().type()), rapidxml::node_type>);
static_assert(std::is_same_v<decltype(std::declval<const ParsedNode&>().first_node()), ParsedNode*>);
static_assert(std::is_same_v<decltype(std::declval<const ParsedNode&>().next_sibling()), ParsedNode*>);
static_assert(std::is_same_v<decltype(std::declval<const ParsedNode&>().first_attribute()), ParsedAttribute*>);
static_assert(std::is_same_v<decltype(std::declval<const ParsedAttribute&>().name()), char*>);
static_assert(std::is_same_v<decltype(std::declval<const ParsedAttribute&>().name_size()), std::size_t>);
static_assert(std::is_same_v<decltype(std::declval<const ParsedAttribute&>().value()), char*>);
static_assert(std::is_same_v<decltype(std::declval<const ParsedAttribute&>().value_size()), std::size_t>);
static_assert(std::is_same_v<decltype(std::declval<const ParsedAttribute&>().next_attribute()), ParsedAttribute*>);

// The reserve fits text that needs no replacement; a replaced single byte grows to three, and the
// string then extends itself.
std::string allowedText(const char* text, std::size_t length)
{
    std::string out;
    out.reserve(length);
    XmlCharacters::appendAllowed(out, text, length);
    return out;
}

Tree& appendChild(Tree& parent, const std::string& key, const char* text, std::size_t length)
{
    Tree& child = addElement(parent, key);
    XmlCharacters::appendAllowed(child.data(), text, length);
    return child;
}

// Text and CDATA pieces are not children in this sense, so forEachChild passes over them; a record
// that needs an element's text gets it through asTree.
bool isChild(const rapidxml::xml_node<char>& node, int flags)
{
    return node.type() == rapidxml::node_element
           || (node.type() == rapidxml::node_comment && !(flags & xml_parser::no_comments));
}

} // namespace

// Keeps the address of the node but its own copy of the name, so name() can be returned by
// reference.
XmlNode::XmlNode(const Parsed& node, int flags)
    : m_node(&node)
    , m_flags(flags)
    , m_name(node.type() == rapidxml::node_comment ? commentKey : allowedText(node.name(), node.name_size()))
{
}

// The entry is a temporary that ends with the call; a visitor that needs it later has to copy it.
void XmlNode::forEachAttribute(const std::function<void(const Entry&)>& visit) const
{
    for (const rapidxml::xml_attribute<char>* at = m_node->first_attribute(); at; at = at->next_attribute())
        visit(Entry(allowedText(at->name(), at->name_size()), Tree(allowedText(at->value(), at->value_size()))));
}

// The flags are handed on to each child, so comments are kept or dropped alike at every depth.
void XmlNode::forEachChild(const std::function<void(const XmlNode&)>& visit) const
{
    for (const Parsed* child = m_node->first_node(); child; child = child->next_sibling()) {
        if (isChild(*child, m_flags))
            visit(XmlNode(*child, m_flags));
    }
}

// The node's name becomes a key, and a key exists only within a parent, hence the holder. It stays
// empty for a comment when the flags exclude comments.
XmlNode::Tree XmlNode::asTree() const
{
    Tree holder;
    append(*m_node, holder, m_flags);
    return holder;
}

// The depth is bounded by the nesting check made before parsing.
void XmlNode::append(const Parsed& node, Tree& parent, int flags)
{
    switch (node.type()) {
    case rapidxml::node_element: {
        Tree& element = addElement(parent, allowedText(node.name(), node.name_size()));
        // The attributes entry is added only when there is at least one attribute, so an element
        // without attributes gets no empty entry.
        if (const rapidxml::xml_attribute<char>* attribute = node.first_attribute()) {
            Tree& attributes = addElement(element, attributesKey);
            for (; attribute; attribute = attribute->next_attribute()) {
                Tree& value = addElement(attributes, allowedText(attribute->name(), attribute->name_size()));
                XmlCharacters::appendAllowed(value.data(), attribute->value(), attribute->value_size());
            }
        }
        // Goes through all children, not just those isChild accepts, because text and CDATA must
        // reach the element as well.
        for (const Parsed* child = node.first_node(); child; child = child->next_sibling())
            append(*child, element, flags);
        break;
    }
    // Without no_concat_text, <a>x<b/>y</a> gives element a the data "xy"; with it, a gets two
    // text entries, one on each side of b. Each piece is checked on its own, so a character whose
    // bytes are split between text and CDATA is replaced.
    case rapidxml::node_data:
    case rapidxml::node_cdata:
        if (flags & xml_parser::no_concat_text)
            appendChild(parent, textKey, node.value(), node.value_size());
        else
            XmlCharacters::appendAllowed(parent.data(), node.value(), node.value_size());
        break;
    case rapidxml::node_comment:
        if (!(flags & xml_parser::no_comments))
            appendChild(parent, commentKey, node.value(), node.value_size());
        break;
    // Other node types, such as declarations and processing instructions, add nothing. That
    // includes the document node itself, whose children are not visited, so a caller starts from
    // an element.
    default:
        break;
    }
}
