#pragma once

#include <string>

namespace TRLN_Communications {

// The data of one node of a typed receiver reply (KxcJson::TypedTree): the
// text the property tree reader keeps for it (a number as written, true,
// false and null as words, nothing for an object or an array) and the type
// the value was written as, which that text alone cannot tell: "5" may be
// the number 5 or the string "5".
class KxcJsonValue : public std::string
{
public:
    enum class Type { Null, Boolean, Number, String, Array, Object };

    using std::string::string;
    using std::string::operator=;

    Type type = Type::Null;
};

} // namespace TRLN_Communications
