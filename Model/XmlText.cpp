#include "Model/XmlText.h"

#include <boost/property_tree/xml_parser.hpp>

#include <sstream>

void readXmlFromStream(std::istream& stream, boost::property_tree::ptree& tree, int flags)
{
    boost::property_tree::read_xml(stream, tree, flags);
}

boost::property_tree::ptree readXmlText(const std::string& text)
{
    std::istringstream stream(text);
    boost::property_tree::ptree tree;
    readXmlFromStream(stream, tree, 0);
    return tree;
}

std::string writeXmlText(const boost::property_tree::ptree& tree)
{
    std::ostringstream stream;
    boost::property_tree::write_xml(stream, tree, boost::property_tree::xml_writer_make_settings<std::string>(' ', 0, "utf-8"));
    return stream.str();
}
