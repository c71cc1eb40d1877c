#pragma once

#include "Model/BaseJSON.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TRLN_Communications {

// The value conversions every receiver record uses. The JSON reader keeps
// each value as text (a number in its written form, true and false as
// words); an object or an array has empty text.
class KxcValue
{
public:
    using Tree = BaseJSON::Tree;

    // A signed 32-bit decimal: an optional sign, at least one digit and
    // nothing else, within the 32-bit range; none otherwise.
    static std::optional<std::int32_t> toInt32(const std::string& text);
    // The node's integer; throws KxcConversionError when it does not convert.
    static std::int32_t int32(const Tree& node);
    // The node's integer, or 0 when it does not convert.
    static std::int32_t int32OrZero(const Tree& node);
    static std::string text(const Tree& node);
    // True only for the text "true".
    static bool flag(const Tree& node);
    // Appends the text of each element of an array node.
    static void appendTexts(const Tree& node, std::vector<std::string>& list);

    // Appends one record per element of an array node, each read from it.
    template <class Record>
    static void appendRecords(const Tree& node, std::vector<Record>& list)
    {
        for (const BaseJSON::Entry& element : node) {
            Record record;
            record.read(element.second);
            list.push_back(std::move(record));
        }
    }

    // Replaces the slot by a record read from the node (an earlier one goes).
    template <class Record>
    static void replaceRecord(const Tree& node, std::optional<Record>& slot)
    {
        Record record;
        record.read(node);
        slot = std::move(record);
    }
};

} // namespace TRLN_Communications
