#pragma once

#include <string>
#include <utility>

// The data of one node of a JSON tree read with its types (BaseJSON::Tree):
// the text of the value (a string's characters, a number as written, true,
// false and null as words, nothing for an object or an array) and the type
// the value was written as, which the text alone cannot tell: "5" may be
// the number 5 or the string "5". A string whose characters do not decode
// (an escape that names no character, a control character, bytes that are
// no UTF-8), and a value written in a form JSON does not allow (a number
// such as 007 or .5, a word such as NaN), have no text and the type
// Undecodable: no reader of strings or numbers takes it.
class JsonValue : public std::string
{
public:
    enum class Type { Null, Boolean, Number, String, Array, Object, Undecodable };

    using std::string::string;
    using std::string::operator=;

    JsonValue() = default;
    JsonValue(std::string text, Type type)
        : std::string(std::move(text))
        , type(type)
    {
    }

    Type type = Type::Null;
};
