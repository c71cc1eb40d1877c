#pragma once

#include <QMetaType>
#include <QVariant>

// An edited property value on its way from the property editor's cell to the
// item that holds it, with an integer the item receives alongside.
class PropertyItemData
{
public:
    PropertyItemData() = default;
    PropertyItemData(const PropertyItemData&) = default;
    PropertyItemData& operator=(const PropertyItemData&) = default;
    PropertyItemData(const QVariant& value, int extra)
        : value(value)
        , extra(extra)
    {
    }
    virtual ~PropertyItemData() = default;

    // The type id under the name "PropertyItemData", registered on first use.
    static int typeId();

    QVariant value;
    int extra = 0;
};

Q_DECLARE_METATYPE(PropertyItemData)
