#pragma once

#include <boost/property_tree/ptree.hpp>

#include <string>

class XmlNode;

// Base of every class of the project description. Reading is driven by
// read(), which hands each attribute and each child element of one XML
// element (as parsed into a property tree) to the two virtual operations;
// a model class only says what to do with one attribute and one child.
class BaseXML
{
public:
    using Tree = boost::property_tree::ptree;
    using Entry = Tree::value_type;

    // The property tree key under which an element's attributes are held.
    static constexpr const char* attributeKey = "<xmlattr>";

    BaseXML() = default;
    BaseXML(const BaseXML&) = default;
    BaseXML& operator=(const BaseXML&) = default;

    // One attribute: key is the attribute name, data its text. Ignored here.
    virtual void readAttribute(const Entry& attribute);
    // One child element: key is the element name, data its text, the subtree
    // its own attributes and children. Ignored here.
    virtual void readChild(const Entry& child);
    virtual ~BaseXML() = default;

    // Fills the object from one element's subtree: every attribute first, in
    // document order, then every child element in document order. Failures
    // raised by the virtual operations propagate unchanged.
    void read(const Tree& element);
    // The same from an element of a parsed document: a child that
    // readChildNode takes is read from the document itself; any other child
    // goes to readChild as the subtree the property-tree reader would hold.
    // The result is the same as reading the element's property tree.
    void read(const XmlNode& element);
    // One child element or comment read straight from the parsed document;
    // false when the class reads it only from a subtree. None here.
    virtual bool readChildNode(const XmlNode& child);

    // True only for the exact text "true".
    static bool isTrue(const std::string& text);
    static std::string boolToString(bool value);
};
