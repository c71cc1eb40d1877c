#pragma once

#include "Export/Panel/PanelValues.h"
#include "Model/XmlSchema.h"
#include "Model/XmlValues.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Schema items of the touch-panel vocabulary that the generic XmlSchema
// items do not cover. Copies of touch-panel records copy every field as it
// is: none of these items normalises a copy.
namespace QZTExport {

template <class T>
using Schema = XmlSchema<T>;

// A device id: written as an unsigned decimal, read with the "-1" rule
// (parseDeviceId).
template <class T>
Schema<T>& deviceIdItem(Schema<T>& schema, const char* name, typename Schema<T>::Kind kind,
                        std::uint32_t T::*field)
{
    return schema.add(
        name, kind, [field](T& record, const typename Schema<T>::Tree& node) { record.*field = parseDeviceId(node.data()); },
        [name, kind, field](const T& record, typename Schema<T>::Tree& element) {
            Schema<T>::put(element, name, kind, uintToString(record.*field));
        });
}

// An element whose text comes from a code table: a code without an entry
// is written as the empty text, a text without an entry reads as 0.
template <class T>
Schema<T>& tableTextItem(Schema<T>& schema, const char* name, std::int32_t T::*field,
                         std::string (*toText)(std::int32_t), std::int32_t (*fromText)(const std::string&))
{
    return schema.add(
        name, Schema<T>::Element,
        [field, fromText](T& record, const typename Schema<T>::Tree& node) { record.*field = fromText(node.data()); },
        [name, field, toText](const T& record, typename Schema<T>::Tree& element) {
            addElement(element, name, toText(record.*field));
        });
}

// One element per text of a list, in list order; reading appends.
template <class T>
Schema<T>& textListItem(Schema<T>& schema, const char* name, std::vector<std::string> T::*field)
{
    return schema.add(
        name, Schema<T>::Element,
        [field](T& record, const typename Schema<T>::Tree& node) { (record.*field).push_back(node.data()); },
        [name, field](const T& record, typename Schema<T>::Tree& element) {
            for (const std::string& text : record.*field)
                addElement(element, name, text);
        });
}

// One element per record of a list, in list order; reading appends a new
// record read from the element.
template <class T, class R>
Schema<T>& recordListItem(Schema<T>& schema, const char* name, std::vector<Owned<R>> T::*field)
{
    return schema.add(
        name, Schema<T>::Element,
        [field](T& record, const typename Schema<T>::Tree& node) {
            auto entry = std::make_unique<R>();
            entry->read(node);
            (record.*field).emplace_back(std::move(entry));
        },
        [name, field](const T& record, typename Schema<T>::Tree& element) {
            for (const Owned<R>& entry : record.*field) {
                if (entry)
                    entry->write(addElement(element, name));
            }
        });
}

// A child record held by pointer: written when present, a new record read
// from the element on reading. Copies keep an absent child absent.
template <class T, class R>
Schema<T>& childItem(Schema<T>& schema, const char* name, Owned<R> T::*field)
{
    return schema.object(name, field, false);
}

} // namespace QZTExport
