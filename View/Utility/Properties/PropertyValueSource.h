#pragma once

#include "Model/DictionaryType.h"

#include <QVariant>

#include <cstdint>

// What the property editor's model shows and edits: the values of one item
// (a widget, a page, a selection) as the editor's variants. A key holds one
// value per index (parameter keys one per assigned parameter).
class PropertyValueSource
{
public:
    using Key = DictionaryType::Key;

    virtual ~PropertyValueSource() = default;

    virtual QVariant value(Key key, int index) const = 0;
    virtual int valueCount(Key key) const = 0;
    // `extra` is the integer the edit carried.
    virtual void setValue(Key key, int index, const QVariant& value, int extra) = 0;
    virtual bool mayEdit(Key key, int index) const = 0;
    // Three further questions of the item, which the model passes on
    // unchanged (number 0..2).
    virtual std::uint32_t query(int number, Key key, int index) const = 0;
};
