#pragma once

#include "Model/WidgetInfo.h"

#include <boost/property_tree/xml_parser.hpp>

#include <sstream>
#include <string>

namespace WidgetTest {

// The whole record as the project file writes it, for comparing records: a
// Widget element with its attributes (type, size, position, z-order,
// visibility, aspect lock) and every child. The writer puts the attributes on
// the element it is given, and the top of a property tree writes no
// attributes, so the record gets an element of its own.
inline std::string xmlOf(const WidgetInfo& widget)
{
    BaseXML::Tree document;
    widget.write(document.add_child("Widget", BaseXML::Tree()));
    std::ostringstream out;
    boost::property_tree::write_xml(out, document);
    return out.str();
}

} // namespace WidgetTest
