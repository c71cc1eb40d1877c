#pragma once

#include "DeviceSpec/InternalParamKey.h"
#include "DeviceSpec/PublicParamKey.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Device {

// The text form of a parameter key, as widget parameters store it:
// the kind, the identifier (or node) in double quotes, then x and y,
// separated by commas, for example  internal,"InCh.Level",3,-1
//
// Fields follow the escaped-list rules: a field in double quotes may hold
// commas; a backslash escapes "n" (line feed), a double quote, a comma or a
// backslash. A text that breaks these rules has no fields.
class ParamKeyText
{
public:
    using Fields = std::vector<std::string>;

    static const char* const kInternal; // "internal"
    static const char* const kPublic;   // "public"

    // The fields of a key text; none for an empty or malformed text.
    static Fields split(const std::string& text);
    // The field at a position; empty text when there is none.
    static std::string field(const Fields& fields, std::size_t index);

    // The identifier form read from fields 2 to 4 (identifier, x, y). An x
    // that is not a decimal integer fitting 32 bits is kept as the channel
    // text, with adr_x -1; a y that is not one gives adr_y -1.
    static InternalParamKey readInternal(const Fields& fields);
    // The node form read from fields 2 to 4 (node, x, y) by the same rules.
    static PublicParamKey readPublic(const Fields& fields);

    // The "internal" text of a key as it stands: the channel text in place of
    // adr_x when there is one. Quotes, commas and backslashes inside the
    // identifier and the channel text are escaped, so that split() gives the
    // same fields back.
    static std::string format(const InternalParamKey& key);

private:
    static std::string quoted(const std::string& text);
    static std::string escaped(const std::string& text, const std::string& special);
};

} // namespace Device
