#pragma once

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <string>

namespace TRLN_Communications {

// Parses the JSON body of a receiver reply into a property tree. One lock
// serialises the parsing of all receivers of the process. A body nested
// deeper than kMaxDepth is refused before parsing, so a hostile reply
// cannot exhaust the stack of the recursive reader.
class KxcJson
{
public:
    static constexpr std::size_t kMaxDepth = 64;

    // False, with the tree untouched, for a body that is no JSON within the
    // depth limit.
    static bool parse(const std::string& body, boost::property_tree::ptree& tree);
    // The deepest nesting of objects and arrays, strings skipped.
    static std::size_t nestingDepth(const std::string& body);
};

} // namespace TRLN_Communications
