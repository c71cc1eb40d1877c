#include "Controller/Communications/KXC/KxcJson.h"

#include <boost/property_tree/json_parser.hpp>

#include <algorithm>
#include <mutex>
#include <sstream>

namespace TRLN_Communications {

bool KxcJson::parse(const std::string& body, boost::property_tree::ptree& tree)
{
    if (nestingDepth(body) > kMaxDepth)
        return false;
    static std::mutex jsonLock;
    std::lock_guard<std::mutex> guard(jsonLock);
    try {
        std::istringstream input(body);
        boost::property_tree::ptree parsed;
        boost::property_tree::read_json(input, parsed);
        tree.swap(parsed);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::size_t KxcJson::nestingDepth(const std::string& body)
{
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : body) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

} // namespace TRLN_Communications
