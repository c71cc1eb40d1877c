#pragma once

#include <boost/property_tree/ptree.hpp>

#include <istream>
#include <string>

// Reads XML text from a stream into a property tree with the property-tree
// XML reader, passing the reader flags through (every caller passes 0: text
// is kept untrimmed and comments become "<xmlcomment>" children). Parse
// errors propagate as boost::property_tree::xml_parser_error.
void readXmlFromStream(std::istream& stream, boost::property_tree::ptree& tree, int flags);

// The same on a text in memory.
boost::property_tree::ptree readXmlText(const std::string& text);

// The stored XML form: the declaration line, a line feed, then the whole
// element tree on one line without indentation, in UTF-8.
std::string writeXmlText(const boost::property_tree::ptree& tree);
