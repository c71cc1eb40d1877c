#include "Model/XmlValues.h"

#include "Model/BadCast.h"

#include <boost/algorithm/string/split.hpp>

#include <cctype>
#include <limits>
#include <unordered_map>

namespace {

// Parses "[+-]digits" into sign and magnitude; the magnitude is capped just
// above `limit` so any number of digits is safe.
bool parseSignedDigits(const std::string& text, bool& negative, std::uint64_t& magnitude, std::uint64_t limit)
{
    std::size_t pos = 0;
    negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        pos = 1;
    }
    if (pos == text.size())
        return false;
    magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        if (magnitude > limit)
            return false;
    }
    return true;
}

} // namespace

std::int32_t parseIntOrThrow(const std::string& text)
{
    bool negative = false;
    std::uint64_t magnitude = 0;
    const std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    if (!parseSignedDigits(text, negative, magnitude, limit))
        throw BadCast();
    if (!negative && magnitude == limit)
        throw BadCast();
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                    : static_cast<std::int32_t>(magnitude);
}

std::string intToString(std::int32_t value)
{
    return std::to_string(value);
}

std::uint32_t parseUIntOrThrow(const std::string& text)
{
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!parseSignedDigits(text, negative, magnitude, std::numeric_limits<std::uint32_t>::max()))
        throw BadCast();
    const auto value = static_cast<std::uint32_t>(magnitude);
    return negative ? static_cast<std::uint32_t>(0u - value) : value;
}

std::string uintToString(std::uint32_t value)
{
    return std::to_string(value);
}

std::int32_t parseLenientInt(const std::string& text)
{
    std::size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::int64_t magnitude = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        magnitude = magnitude * 10 + (text[pos] - '0');
        if (magnitude > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            magnitude = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

std::vector<std::string> splitAtCommas(const std::string& text)
{
    std::vector<std::string> items;
    boost::algorithm::split(items, text, [](char c) { return c == ','; });
    return items;
}

void appendIdList(const std::string& text, std::vector<std::int32_t>& ids)
{
    if (text.empty())
        return;
    for (const std::string& piece : splitAtCommas(text))
        ids.push_back(parseLenientInt(piece));
}

std::string joinIdList(const std::vector<std::int32_t>& ids)
{
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            text += ',';
        text += intToString(ids[i]);
    }
    return text;
}

namespace {

using Tree = boost::property_tree::ptree;

// One empty node for each element name a thread has written or read. The
// property tree copies every node it inserts, so inserting a copy of a kept
// node allocates the node once instead of building a temporary first. The
// names are the model's own vocabulary; a long name, or any name past a few
// hundred, gets the temporary as usual, so that names from a file cannot
// make the kept set grow without bound.
const Tree::value_type* emptyNodeNamed(const std::string& name)
{
    constexpr std::size_t kMaxNames = 512;
    constexpr std::size_t kMaxNameLength = 64;
    thread_local std::unordered_map<std::string, Tree::value_type> nodes;
    if (name.size() > kMaxNameLength)
        return nullptr;
    const auto found = nodes.find(name);
    if (found != nodes.end())
        return &found->second;
    if (nodes.size() >= kMaxNames)
        return nullptr;
    return &nodes.emplace(name, Tree::value_type(name, Tree())).first->second;
}

} // namespace

boost::property_tree::ptree& addElement(boost::property_tree::ptree& parent, const std::string& name,
                                        const std::string& text)
{
    const Tree::value_type* empty = emptyNodeNamed(name);
    if (!empty)
        return parent.push_back({name, Tree(text)})->second;
    Tree& element = parent.push_back(*empty)->second;
    element.data() = text;
    return element;
}

void addAttribute(boost::property_tree::ptree& element, const std::string& name, const std::string& value)
{
    auto attributes = element.find("<xmlattr>");
    boost::property_tree::ptree& container =
        attributes != element.not_found() ? attributes->second : addElement(element, "<xmlattr>");
    addElement(container, name, value);
}
