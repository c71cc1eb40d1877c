#pragma once

#include <boost/property_tree/ptree.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The containers in which the device specification library hands out what it
// read from the device specification files.
namespace Device {

// A JSON (or XML) document as read; every value is text.
using PropertyTree = boost::property_tree::ptree;

// Raw device values of a value table, in view-position order.
using IntegerList = std::vector<std::int32_t>;

// Display texts of a value table, channel labels, model names.
using TextList = std::vector<std::string>;

// A coefficient map of a value table: step -> text.
using CoefficientMap = std::map<std::int32_t, std::string>;

// A channel name and the label of the channel a key points to.
using ChannelCaption = std::pair<std::string, std::string>;
using ChannelCaptionList = std::vector<ChannelCaption>;

} // namespace Device

// The chosen channel per channel name: a label of the axis, or on an axis
// without labels a channel number (or another text naming the channel).
using ChannelSelection = std::map<std::string, std::string>;
