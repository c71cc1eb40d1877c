#include "Controller/Communications/KXC/KxcJson.h"

#include <boost/property_tree/json_parser/detail/read.hpp>
#include <boost/property_tree/json_parser/error.hpp>

#include <algorithm>
#include <type_traits>

namespace TRLN_Communications {

namespace json_detail = boost::property_tree::json_parser::detail;

// Boost's property tree JSON reader has no public way to learn a value's
// type, and this target may use no other JSON library, so the typed tree is
// built by the reader's own callbacks with the type noted on top. That uses
// the reader's detail interface: read_json_internal (read.hpp) runs its
// parser over any callbacks class and calls the members below by name on
// that class, standard_callbacks (standard_callbacks.hpp) builds the tree,
// and its protected current_value() is the data of the value being read.
// The build takes the Boost releases whose headers hold these as used here
// (CMakeLists.txt names them); the signature checks in the class stop the
// compilation should a release change a member hidden there, and the test
// of the typed tree (each JSON type of value, in objects and arrays) fails
// should a callback no longer be called.
//
// The reader keeps nothing between calls: the parser, the encoding and the
// callbacks with the tree they build are made anew for each body here, and
// the only static data of those headers is a constant table. Receivers
// therefore parse their replies at the same time, each on its own thread.

// The property tree reader's own tree building, which also notes the type
// of every value it starts. Boost's parser calls these members by name.
class KxcJson::TypedReader : public json_detail::standard_callbacks<BaseJSON::Tree>
{
    using Base = json_detail::standard_callbacks<BaseJSON::Tree>;
    using Type = JsonValue::Type;

    // The members hidden below are the base's, with these signatures.
    static_assert(std::is_same_v<decltype(&Base::on_null), void (Base::*)()>);
    static_assert(std::is_same_v<decltype(&Base::on_boolean), void (Base::*)(bool)>);
    static_assert(std::is_same_v<decltype(&Base::on_begin_number), void (Base::*)()>);
    static_assert(std::is_same_v<decltype(&Base::on_begin_string), void (Base::*)()>);
    static_assert(std::is_same_v<decltype(&Base::on_begin_array), void (Base::*)()>);
    static_assert(std::is_same_v<decltype(&Base::on_begin_object), void (Base::*)()>);
    static_assert(std::is_same_v<decltype(&Base::output), BaseJSON::Tree& (Base::*)()>);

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

bool KxcJson::parse(const std::string& body, BaseJSON::Tree& tree)
{
    if (nestingDepth(body) > kMaxDepth)
        return false;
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
