#pragma once

#include "Model/BaseJSON.h"

#include <cstddef>
#include <string>
#include <vector>

namespace TRLN_Communications {

// Parses the JSON body of a receiver reply into a tree that keeps with each
// value the JSON type it was written as (BaseJSON::Tree), so that the
// records can tell a string from a number, a boolean or null. Safe to call
// from several threads at once: no state is kept between calls. A body nested
// deeper than kMaxDepth is refused before parsing, so a hostile reply
// cannot exhaust the stack of the recursive reader.
class KxcJson
{
public:
    static constexpr std::size_t kMaxDepth = 64;

    // False, with the tree untouched, for a body that is no JSON within the
    // depth limit. A string of the body whose characters do not decode, and
    // a value written bare in a form JSON does not allow (a number such as
    // 007, +1, .5 or 0x10, a word such as NaN), hold no text in the tree and
    // the type Undecodable (JsonValue), and the rest of the body reads as
    // written; a member name that does not decode is empty.
    static bool parse(const std::string& body, BaseJSON::Tree& tree);
    // The deepest nesting of objects and arrays, strings skipped.
    static std::size_t nestingDepth(const std::string& body);

private:
    class TypedReader;

    // The body with every string that does not decode emptied, and every
    // bare value JSON does not allow written as an empty string in its
    // place; `undecodable` receives their places among the strings of the
    // result (member names counted), in document order.
    static std::string withReadableValues(const std::string& body, std::vector<std::size_t>& undecodable);
};

} // namespace TRLN_Communications
