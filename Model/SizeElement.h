#pragma once

#include "Model/XmlSchema.h"

// The "Size" element of a panel or page: attributes Height then Width. Other
// attributes and any children of the element are ignored; an element
// without attributes changes nothing.
template <class T>
void addSizeElement(XmlSchema<T>& schema)
{
    using Tree = typename XmlSchema<T>::Tree;
    schema.add(
        "Size", XmlSchema<T>::Element,
        [](T& record, const Tree& size) {
            const auto attributes = size.find("<xmlattr>");
            if (attributes == size.not_found())
                return;
            for (const auto& attribute : attributes->second) {
                if (attribute.first == "Height")
                    record.Height = parseIntOrThrow(attribute.second.data());
                else if (attribute.first == "Width")
                    record.Width = parseIntOrThrow(attribute.second.data());
            }
        },
        [](const T& record, Tree& element) {
            Tree& size = addElement(element, "Size");
            addAttribute(size, "Height", intToString(record.Height));
            addAttribute(size, "Width", intToString(record.Width));
        });
}
