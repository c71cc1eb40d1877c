/*
 * Fills a property tree from a stream through Boost's reader.
 */
#include "Model/XmlReader.h"

#include <boost/property_tree/xml_parser.hpp>

void readXmlFromStream(std::istream& stream, boost::property_tree::ptree& tree, int flags)
{
    // A parse error throws and leaves `tree` unchanged.
    boost::property_tree::read_xml(stream, tree, flags);
}
