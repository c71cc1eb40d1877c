#pragma once

#include "Model/BaseJSON.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TRLN_Communications {

// The value conversions every receiver record uses, on a tree that keeps
// each value's JSON type beside its text (a number in its written form,
// true, false and null as words; an object or an array has empty text).
//
// A zone's status carries the receiver's state and is read strictly: a
// value that does not convert ends its reading (int32). Every other answer
// only shows things, so there a member whose value does not convert reads
// as if it were absent (the read... functions leave the field as it was)
// and the rest of the answer stands: a value of another type, a string that
// does not decode, a number in a form JSON does not allow (007, +1, NaN...),
// a number below 0 where the receiver writes none, a list that is no array,
// a row or a sub-record that is no object.
class KxcValue
{
public:
    using Tree = BaseJSON::Tree;

    // The play time the receiver gives when it has none to give.
    static constexpr std::int32_t kNoTime = -60000;

    static bool isArray(const Tree& node);
    static bool isObject(const Tree& node);

    // A signed 32-bit decimal: an optional sign, at least one digit and
    // nothing else, within the 32-bit range; none otherwise.
    static std::optional<std::int32_t> toInt32(const std::string& text);
    // A JSON number written as such a decimal; none for any other value
    // (a fraction, an exponent, a string, a boolean, null...).
    static std::optional<std::int32_t> wholeNumber(const Tree& node);
    // A JSON string's characters; none for any other value.
    static std::optional<std::string> string(const Tree& node);

    // The node's whole number; throws KxcConversionError when it is none.
    static std::int32_t int32(const Tree& node);
    // The node's whole number, or 0 when it is none.
    static std::int32_t int32OrZero(const Tree& node);
    // The field takes the node's whole number when it is not below 0: a
    // count, an index, a frequency or a set of bits, which the receiver
    // never writes below 0. Otherwise the field stays as it was.
    static void readCount(const Tree& node, std::int32_t& field);
    // The same for a time in seconds, which may also be kNoTime.
    static void readTime(const Tree& node, std::int32_t& field);
    // The field takes the node's string; otherwise it stays as it was.
    static void readText(const Tree& node, std::string& field);
    // The field takes the text of an identifier the receiver may write as
    // a string or as a number (a number as written); otherwise it stays.
    static void readIdText(const Tree& node, std::string& field);
    // True only for the text "true".
    static bool flag(const Tree& node);
    // Appends each string element of an array node; other elements, and
    // any other node, are passed over.
    static void appendTexts(const Tree& node, std::vector<std::string>& list);

    // Appends one record per object element of an array node, each read
    // from it; other elements, and any other node, are passed over.
    template <class Record>
    static void appendRecords(const Tree& node, std::vector<Record>& list)
    {
        if (!isArray(node))
            return;
        for (const BaseJSON::Entry& element : node) {
            if (!isObject(element.second))
                continue;
            Record record;
            record.read(element.second);
            list.push_back(std::move(record));
        }
    }

    // Like appendRecords for the rows of a list the receiver numbers by
    // their place: each row's `place` is that of its element among the
    // elements of every array read into the list so far, which `listed`
    // counts. An element that is no object makes no row, but the rows after
    // it keep their places.
    template <class Row>
    static void appendRows(const Tree& node, std::vector<Row>& rows, std::int32_t& listed)
    {
        if (!isArray(node))
            return;
        for (const BaseJSON::Entry& element : node) {
            if (isObject(element.second)) {
                Row row;
                row.read(element.second);
                row.place = listed;
                rows.push_back(std::move(row));
            }
            ++listed;
        }
    }

    // Replaces the slot by a record read from an object node (an earlier one
    // goes); any other node leaves the slot as it was.
    template <class Record>
    static void replaceRecord(const Tree& node, std::optional<Record>& slot)
    {
        if (!isObject(node))
            return;
        Record record;
        record.read(node);
        slot = std::move(record);
    }
};

} // namespace TRLN_Communications
