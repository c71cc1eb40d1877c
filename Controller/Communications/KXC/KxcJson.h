#pragma once

#include "Controller/Communications/KXC/KxcJsonValue.h"

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <string>

namespace TRLN_Communications {

// Parses the JSON body of a receiver reply with Boost's property tree JSON
// reader. One lock serialises the parsing of all receivers of the process.
// A body nested deeper than kMaxDepth is refused before parsing, so a
// hostile reply cannot exhaust the stack of the recursive reader.
//
// The plain tree keeps every value as text, as the records read it; the
// typed tree keeps with each value the JSON type it was written as, for the
// answers whose fields must have their type (a zone's status).
class KxcJson
{
public:
    static constexpr std::size_t kMaxDepth = 64;

    using TypedTree = boost::property_tree::basic_ptree<std::string, KxcJsonValue>;

    // False, with the tree untouched, for a body that is no JSON within the
    // depth limit.
    static bool parse(const std::string& body, boost::property_tree::ptree& tree);
    static bool parse(const std::string& body, TypedTree& tree);
    // The same tree with the values' texts only.
    static boost::property_tree::ptree untyped(const TypedTree& tree);
    // The deepest nesting of objects and arrays, strings skipped.
    static std::size_t nestingDepth(const std::string& body);

private:
    class TypedReader;
};

} // namespace TRLN_Communications
