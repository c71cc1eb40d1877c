#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

// One value of a question to the device specification library: nothing, a
// truth value, a signed 32-bit integer, a real number or a text.
//
// Store texts as std::string: a string literal assigned directly would be
// taken as a truth value.
using ParamValue = std::variant<std::monostate, bool, std::int32_t, double, std::string>;

// A question to the device specification library: named values, such as
// "model", "param key", "node", "channel", "x" and "y". A value is read only
// as the kind it holds: an integer is never read as a text or the other way
// round.
using ParamQuery = std::map<std::string, ParamValue>;

// The key is present and holds a text.
bool paramQueryHasString(const ParamQuery& query, const std::string& key);
// The key is present and holds an integer.
bool paramQueryHasInt(const ParamQuery& query, const std::string& key);
// The integer under the key; -1 when absent or of another kind.
std::int32_t paramQueryGetInt(const ParamQuery& query, const std::string& key);
// The text under the key; empty when absent or of another kind.
std::string paramQueryGetString(const ParamQuery& query, const std::string& key);
