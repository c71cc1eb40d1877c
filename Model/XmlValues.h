#pragma once

#include <boost/property_tree/ptree.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Text forms of the values stored in project XML, and the two property-tree
// operations every writer uses. Writers only append: each item becomes a new
// child after those already present.

// A whole decimal text with at most one leading "+" or "-" and at least one
// digit, within the signed 32-bit range. Anything else (empty text, blanks,
// a "0x" prefix, a value out of range) raises BadCast.
std::int32_t parseIntOrThrow(const std::string& text);
std::string intToString(std::int32_t value);

// The same digits rule for unsigned 32-bit values; a leading "-" negates the
// value modulo 2^32 ("-1" reads as 4294967295). A magnitude beyond 32 bits
// raises BadCast.
std::uint32_t parseUIntOrThrow(const std::string& text);
std::string uintToString(std::uint32_t value);

// The lenient id conversion of order lists: leading white space skipped, an
// optional sign and the digits that follow taken, the rest ignored; no
// digits gives 0, and a value beyond the int range is clamped. Never fails.
std::int32_t parseLenientInt(const std::string& text);

// An id list "3,1,2": split at every "," keeping empty pieces, each piece
// converted with parseLenientInt and appended to `ids`. An empty text adds
// nothing.
void appendIdList(const std::string& text, std::vector<std::int32_t>& ids);
std::string joinIdList(const std::vector<std::int32_t>& ids);

// The value-list rule: item i of the text (split at every ",") goes to slot
// i for every i below both N and the item count; other slots keep their
// value; an empty text changes nothing.
template <std::size_t N>
void splitListIntoArray(const std::string& text, std::array<std::string, N>& slots);
// The N items joined with one "," between neighbours.
template <std::size_t N>
std::string joinArrayAsList(const std::array<std::string, N>& slots);

// Appends a child element with the given text and returns it.
boost::property_tree::ptree& addElement(boost::property_tree::ptree& parent, const std::string& name,
                                        const std::string& text = std::string());
// Appends an attribute to the element's "<xmlattr>" child, creating that
// child with the first attribute.
void addAttribute(boost::property_tree::ptree& element, const std::string& name, const std::string& value);

std::vector<std::string> splitAtCommas(const std::string& text);

template <std::size_t N>
void splitListIntoArray(const std::string& text, std::array<std::string, N>& slots)
{
    if (text.empty())
        return;
    const std::vector<std::string> items = splitAtCommas(text);
    for (std::size_t i = 0; i < N && i < items.size(); ++i)
        slots[i] = items[i];
}

template <std::size_t N>
std::string joinArrayAsList(const std::array<std::string, N>& slots)
{
    std::string text;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0)
            text += ',';
        text += slots[i];
    }
    return text;
}
