#pragma once

#include <boost/property_tree/ptree.hpp>

#include <functional>
#include <string>

namespace boost::property_tree::detail::rapidxml {
template <class Ch>
class xml_node;
} // namespace boost::property_tree::detail::rapidxml

// One element or comment of a document parsed in place (see
// readXmlRootInPlace), read as the property-tree XML reader would hold it:
// names, attribute values and text with what XML 1.0 cannot carry replaced
// by U+FFFD, the text of an element being all its text and CDATA pieces
// joined, a comment named "<xmlcomment>". It lets records be read straight
// from the parsed document without first building the document's property
// tree. Valid while the document and its text live.
class XmlNode
{
public:
    using Tree = boost::property_tree::ptree;
    using Entry = Tree::value_type;
    using Parsed = boost::property_tree::detail::rapidxml::xml_node<char>;

    // The keys under which the property-tree reader holds an element's
    // attributes, separate pieces of text and comments.
    inline static const std::string attributesKey = "<xmlattr>";
    inline static const std::string textKey = "<xmltext>";
    inline static const std::string commentKey = "<xmlcomment>";

    // `flags` are the property-tree reader flags the document was parsed with.
    XmlNode(const Parsed& node, int flags);

    const std::string& name() const { return m_name; }
    // Calls visit(attribute) for every attribute in document order; the
    // entry's key is the name, its data the value.
    void forEachAttribute(const std::function<void(const Entry&)>& visit) const;
    // Calls visit(child) for every child element and comment in document
    // order.
    void forEachChild(const std::function<void(const XmlNode&)>& visit) const;
    // A tree whose only child is this node with its whole subtree, as the
    // property-tree reader builds it.
    Tree asTree() const;
    // Appends the node (and, for a text or CDATA node, its text) to the tree
    // the way the property-tree reader does.
    static void append(const Parsed& node, Tree& parent, int flags);

private:
    const Parsed* m_node;
    int m_flags;
    std::string m_name;
};
