#pragma once

#include <boost/property_tree/ptree.hpp>

#include <cstdint>
#include <functional>
#include <string>

// Value forms of the touch-panel file that the project XML does not share.
namespace QZTExport {

// A device id: exactly "-1" reads as 0 (no device); otherwise a whole decimal
// text with an optional sign, a leading "-" giving the value modulo 2^32.
// Anything else raises BadCast.
std::uint32_t parseDeviceId(const std::string& text);

// Calls `visit` with the name and value of every attribute of an element, in
// stored order; nothing for an element without attributes.
void forEachAttribute(const boost::property_tree::ptree& element,
                      const std::function<void(const std::string& name, const std::string& value)>& visit);

} // namespace QZTExport
