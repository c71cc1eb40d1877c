#include "Controller/Communications/KXC/KxcJson.h"

#include <boost/property_tree/json_parser/detail/read.hpp>
#include <boost/property_tree/json_parser/error.hpp>

#include <algorithm>
#include <mutex>

namespace TRLN_Communications {

namespace json_detail = boost::property_tree::json_parser::detail;

// The property tree reader's own tree building, which also notes the type
// of every value it starts. Boost's parser calls these members by name.
class KxcJson::TypedReader : public json_detail::standard_callbacks<TypedTree>
{
    using Base = json_detail::standard_callbacks<TypedTree>;
    using Type = KxcJsonValue::Type;

public:
    void on_null()
    {
        Base::on_null();
        mark(Type::Null);
    }
    void on_boolean(bool value)
    {
        Base::on_boolean(value);
        mark(Type::Boolean);
    }
    template <typename Range>
    void on_number(Range codeUnits)
    {
        Base::on_number(codeUnits);
        mark(Type::Number);
    }
    void on_begin_number()
    {
        Base::on_begin_number();
        mark(Type::Number);
    }
    // Also for a member's name, whose type goes nowhere.
    void on_begin_string()
    {
        Base::on_begin_string();
        mark(Type::String);
    }
    void on_begin_array()
    {
        Base::on_begin_array();
        mark(Type::Array);
    }
    void on_begin_object()
    {
        Base::on_begin_object();
        mark(Type::Object);
    }

private:
    void mark(Type type) { current_value().type = type; }
};

bool KxcJson::parse(const std::string& body, TypedTree& tree)
{
    if (nestingDepth(body) > kMaxDepth)
        return false;
    static std::mutex jsonLock;
    std::lock_guard<std::mutex> guard(jsonLock);
    try {
        TypedReader reader;
        json_detail::encoding<char> encoding;
        json_detail::read_json_internal(body.begin(), body.end(), encoding, reader, std::string());
        tree.swap(reader.output());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool KxcJson::parse(const std::string& body, boost::property_tree::ptree& tree)
{
    TypedTree typed;
    if (!parse(body, typed))
        return false;
    tree = untyped(typed);
    return true;
}

boost::property_tree::ptree KxcJson::untyped(const TypedTree& tree)
{
    boost::property_tree::ptree plain(static_cast<const std::string&>(tree.data()));
    for (const TypedTree::value_type& child : tree)
        plain.push_back({child.first, untyped(child.second)});
    return plain;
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
