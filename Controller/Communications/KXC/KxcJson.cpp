#include "Controller/Communications/KXC/KxcJson.h"

#include <boost/locale/utf.hpp>
#include <boost/property_tree/json_parser/detail/read.hpp>
#include <boost/property_tree/json_parser/error.hpp>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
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
    // `undecodable`: the places among the body's strings (member names
    // counted) of those that stand for a string that does not decode or a
    // bare value JSON does not allow, in ascending order; each of them is
    // typed Undecodable.
    explicit TypedReader(const std::vector<std::size_t>& undecodable)
        : undecodable_(undecodable)
    {
    }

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
    // Also for a member's name, whose type goes nowhere. The parser begins
    // the strings in the order they stand in the body.
    void on_begin_string()
    {
        Base::on_begin_string();
        const bool readable = nextUndecodable_ == undecodable_.size() || undecodable_[nextUndecodable_] != strings_;
        if (!readable)
            ++nextUndecodable_;
        ++strings_;
        mark(readable ? Type::String : Type::Undecodable);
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

    const std::vector<std::size_t>& undecodable_;
    std::size_t nextUndecodable_ = 0; // the next of them to come
    std::size_t strings_ = 0; // the strings begun so far
};

bool KxcJson::parse(const std::string& received, BaseJSON::Tree& tree)
{
    std::vector<std::size_t> undecodable;
    const std::string body = withReadableValues(received, undecodable);
    if (nestingDepth(body) > kMaxDepth)
        return false;
    try {
        TypedReader reader(undecodable);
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

namespace {

// The value of a "\uXXXX" escape whose backslash is at `at`; none when the
// text holds no such escape there.
std::optional<unsigned> codeUnitAt(std::string_view text, std::size_t at)
{
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
        return std::nullopt;
    const char* const digits = text.data() + at + 2;
    unsigned unit = 0;
    const auto [end, error] = std::from_chars(digits, digits + 4, unit, 16);
    if (error != std::errc() || end != digits + 4)
        return std::nullopt;
    return unit;
}

bool isHighSurrogate(unsigned unit)
{
    return (unit & 0xfc00) == 0xd800;
}

bool isLowSurrogate(unsigned unit)
{
    return (unit & 0xfc00) == 0xdc00;
}

// Whether the characters between a string's quotes decode: UTF-8 (its
// shortest forms, no surrogate, nothing beyond U+10FFFF) without a control
// character, and only the escapes JSON names, a surrogate only as the first
// half of a pair whose second half follows.
bool decodes(std::string_view text)
{
    using Utf8 = boost::locale::utf::utf_traits<char>;
    static constexpr std::string_view kSingleEscapes = "\"\\/bfnrt";
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '\\') {
            const char* next = text.data() + at;
            const boost::locale::utf::code_point character = Utf8::decode(next, text.data() + text.size());
            if (character == boost::locale::utf::illegal || character == boost::locale::utf::incomplete
                || character < 0x20)
                return false;
            at = static_cast<std::size_t>(next - text.data());
        } else if (at + 1 < text.size() && kSingleEscapes.find(text[at + 1]) != std::string_view::npos) {
            at += 2;
        } else {
            const std::optional<unsigned> unit = codeUnitAt(text, at);
            if (!unit || isLowSurrogate(*unit))
                return false;
            if (isHighSurrogate(*unit)) {
                const std::optional<unsigned> low = codeUnitAt(text, at + 6);
                if (!low || !isLowSurrogate(*low))
                    return false;
                at += 6;
            }
            at += 6;
        }
    }
    return true;
}

// JSON's white space.
constexpr std::string_view kWhiteSpace = " \t\n\r";

// A character of a value written without quotes: a number or a word, as
// JSON writes them or in forms it does not allow.
bool isBareCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-'
           || c == '.';
}

// true, false, null, or a number as JSON writes it: an optional minus, 0 or
// digits that do not begin with 0, an optional fraction of at least one
// digit, an optional exponent of at least one digit.
bool isJsonWordOrNumber(std::string_view bare)
{
    if (bare == "true" || bare == "false" || bare == "null")
        return true;
    std::size_t at = 0;
    const auto is = [&](char c) { return at < bare.size() && bare[at] == c; };
    const auto digits = [&] {
        const std::size_t first = at;
        while (at < bare.size() && bare[at] >= '0' && bare[at] <= '9')
            ++at;
        return at > first;
    };
    if (is('-'))
        ++at;
    if (is('0'))
        ++at;
    else if (!digits())
        return false;
    if (is('.')) {
        ++at;
        if (!digits())
            return false;
    }
    if (is('e') || is('E')) {
        ++at;
        if (is('+') || is('-'))
            ++at;
        if (!digits())
            return false;
    }
    return at == bare.size();
}

} // namespace

// Boost's reader refuses a whole body for one string it cannot decode, and
// passes some bytes that are no UTF-8 (overlong forms, encoded surrogates,
// code points beyond U+10FFFF); each string is therefore checked here
// first, and one that does not decode goes to the reader as "". So does a
// bare value JSON does not allow (007, -00, +1, .5, 1., 0x10, NaN,
// Infinity...), which the reader would also refuse the whole body for, where
// it stands as a value: after a member's colon, an opening bracket or a comma
// that no colon follows. Anywhere else (a member's name, the whole body) it
// is left for the reader to refuse, and so is a string without its end.
// Everything else is copied as it stands.
std::string KxcJson::withReadableValues(const std::string& body, std::vector<std::size_t>& undecodable)
{
    std::string text;
    text.reserve(body.size());
    std::size_t strings = 0;
    char before = '\0'; // the last character outside strings and white space
    std::size_t at = 0;
    while (at < body.size()) {
        const char c = body[at];
        if (c == '"') {
            std::size_t close = at + 1;
            while (close < body.size() && body[close] != '"')
                close += body[close] == '\\' ? 2 : 1;
            if (close >= body.size()) {
                text.append(body, at, std::string::npos);
                break;
            }
            const std::string_view characters(body.data() + at + 1, close - at - 1);
            text += '"';
            if (decodes(characters))
                text.append(characters);
            else
                undecodable.push_back(strings);
            text += '"';
            ++strings;
            before = '"';
            at = close + 1;
        } else if (isBareCharacter(c)) {
            std::size_t end = at;
            while (end < body.size() && isBareCharacter(body[end]))
                ++end;
            const std::string_view bare(body.data() + at, end - at);
            const std::size_t next = body.find_first_not_of(kWhiteSpace, end);
            const bool value = (before == ':' || before == '[' || before == ',')
                               && (next == std::string::npos || body[next] != ':');
            if (value && !isJsonWordOrNumber(bare)) {
                text += "\"\"";
                undecodable.push_back(strings++);
            } else {
                text.append(bare);
            }
            before = body[end - 1];
            at = end;
        } else {
            text += c;
            if (kWhiteSpace.find(c) == std::string_view::npos)
                before = c;
            ++at;
        }
    }
    return text;
}

} // namespace TRLN_Communications
