/*
 * Feeds an element's attributes and then its children to overridable hooks that ignore them by
 * default, from either a property tree or an XmlNode.
 */
#include "Model/BaseXML.h"

#include "Model/XmlNode.h"

#include <algorithm>

void BaseXML::readAttribute(const Entry&) {}

void BaseXML::readChild(const Entry&) {}

void BaseXML::read(const Tree& element)
{
    // Attributes sit together under one special key and are read first, so a record knows them
    // before its children arrive.
    const auto attributes = element.find(attributeKey);
    if (attributes != element.not_found()) {
        for (const Entry& attribute : attributes->second)
            readAttribute(attribute);
    }

    const auto isElement = [](const Entry& entry) { return entry.first != attributeKey; };
    if (std::none_of(element.begin(), element.end(), isElement))
        return;
    for (const Entry& child : element) {
        if (isElement(child))
            readChild(child);
    }
}

void BaseXML::read(const XmlNode& element)
{
    element.forEachAttribute([this](const Entry& attribute) { readAttribute(attribute); });
    element.forEachChild([this](const XmlNode& child) {
        // A record that handles the node itself returns true and spares the conversion to a tree.
        if (readChildNode(child))
            return;
        const Tree holder = child.asTree();
        // The child is the holder's first entry, passed by reference, so the holder must outlive
        // this call.
        readChild(holder.front());
    });
}

bool BaseXML::readChildNode(const XmlNode&)
{
    return false;
}

bool BaseXML::isTrue(const std::string& text)
{
    return text == "true";
}

std::string BaseXML::boolToString(bool value)
{
    return value ? "true" : "false";
}
