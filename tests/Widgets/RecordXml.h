#pragma once

#include "Model/WidgetInfo.h"

#include <boost/property_tree/xml_parser.hpp>

#include <sstream>
#include <string>

namespace WidgetTest {

// The record as the project file writes it, for comparing records.
inline std::string xmlOf(const WidgetInfo& widget)
{
    BaseXML::Tree tree;
    widget.write(tree);
    std::ostringstream out;
    boost::property_tree::write_xml(out, tree);
    return out.str();
}

} // namespace WidgetTest
