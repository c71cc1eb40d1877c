#pragma once

#include "Model/BaseJSON.h"

#include <cstddef>
#include <string>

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
    // depth limit.
    static bool parse(const std::string& body, BaseJSON::Tree& tree);
    // The deepest nesting of objects and arrays, strings skipped.
    static std::size_t nestingDepth(const std::string& body);

private:
    class TypedReader;
};

} // namespace TRLN_Communications
