#pragma once

#include "Model/BaseXML.h"
#include "Model/XmlText.h"

#include <string>

// The declaration line that starts every stored XML text.
inline const std::string xmlDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// Reads a record from `xml`, whose document element is the record's element.
template <class R>
R readRecord(const std::string& xml)
{
    const auto tree = readXmlText(xml);
    R record;
    record.read(tree.front().second);
    return record;
}

// The stored text of a record written into an element called `name`.
template <class R>
std::string writeRecord(const R& record, const std::string& name)
{
    BaseXML::Tree tree;
    record.write(tree.add_child(name, BaseXML::Tree()));
    return writeXmlText(tree);
}

// Written, read back and written again: both texts must be equal for a record
// that survives the round trip unchanged.
template <class R>
std::string rewriteRecord(const std::string& xml, const std::string& name)
{
    return writeRecord(readRecord<R>(xml), name);
}
