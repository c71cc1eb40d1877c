/*
 * Converts parameter keys between their comma-separated text and their structures. Reading takes
 * two steps: split cuts the text into fields, then readInternal or readPublic interprets them by
 * position, where missing fields turn into empty texts and -1. format goes the other way and
 * escapes what split would treat as syntax.
 */
#include "DeviceSpec/ParamKeyText.h"

#include "DeviceSpec/IntegerText.h"

#include <boost/tokenizer.hpp>

#include <cstdint>
#include <exception>
#include <optional>

namespace Device {

const char* const ParamKeyText::kInternal = "internal";
const char* const ParamKeyText::kPublic = "public";

ParamKeyText::Fields ParamKeyText::split(const std::string& text)
{
    using Tokenizer = boost::tokenizer<boost::escaped_list_separator<char>>;
    Fields fields;
    if (text.empty())
        return fields;
    try {
        // The separator reads lazily: a bad escape throws while iterating.
        for (const std::string& token : Tokenizer(text, boost::escaped_list_separator<char>()))
            fields.push_back(token);
    } catch (const std::exception&) {
        // Drops the fields read before the error, so that callers do not take half a key for a
        // whole one.
        fields.clear();
    }
    return fields;
}

std::string ParamKeyText::field(const Fields& fields, std::size_t index)
{
    return index < fields.size() ? fields[index] : std::string();
}

InternalParamKey ParamKeyText::readInternal(const Fields& fields)
{
    // Field 0, the kind, is not looked at here; the caller has to choose between readInternal and
    // readPublic.
    InternalParamKey key(field(fields, 1), -1, -1, std::string());
    const std::string x = field(fields, 2);
    // A missing or empty x also fails to parse and leaves an empty channel text with address -1.
    if (const std::optional<std::int32_t> adrX = IntegerText::parseSigned(x))
        key.adrX = *adrX;
    else
        key.channelText = x;
    key.adrY = IntegerText::parseSigned(field(fields, 3)).value_or(-1);
    return key;
}

PublicParamKey ParamKeyText::readPublic(const Fields& fields)
{
    const InternalParamKey read = readInternal(fields);
    // The layout is the same for both forms, so the numbers are carried over unchanged as channel
    // numbers.
    return PublicParamKey{read.identifier, read.adrX, read.adrY, read.channelText};
}

std::string ParamKeyText::format(const InternalParamKey& key)
{
    // x is written without quotes, so its commas need escaping too: a,b becomes a\,b. Inside the
    // quoted identifier a comma may stand as it is.
    const std::string x = key.channelText.empty() ? std::to_string(key.adrX) : escaped(key.channelText, "\\\",");
    return std::string(kInternal) + "," + quoted(key.identifier) + "," + x + "," + std::to_string(key.adrY);
}

std::string ParamKeyText::quoted(const std::string& text)
{
    return "\"" + escaped(text, "\\\"") + "\"";
}

std::string ParamKeyText::escaped(const std::string& text, const std::string& special)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        // The backslash belongs to both special sets; left bare, it would be read back as the
        // start of an escape.
        if (special.find(c) != std::string::npos)
            result += '\\';
        result += c;
    }
    return result;
}

} // namespace Device
