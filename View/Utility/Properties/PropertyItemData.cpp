/*
 * Registers the type with Qt's meta-type system once, through a local static.
 */
#include "View/Utility/Properties/PropertyItemData.h"

int PropertyItemData::typeId()
{
    static const int id = qRegisterMetaType<PropertyItemData>("PropertyItemData");
    return id;
}
