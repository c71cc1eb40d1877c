#pragma once

#include "View/Widgets/ValueBox.h"

// The value display of a page ("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE"):
// the current value of one device parameter as text, with no way to change
// it. Pointer, key and wheel input get the graphics item's own handling.
class Value : public ValueBox
{
public:
    Value(const DictionaryType& properties, bool operate);

    bool isSelectable() const override { return false; }
};
