#pragma once

#include "View/Widgets/ValueControl.h"

// The value display's binding with the way back: the values the line edit,
// its keypad and its value list choose go to parameter 0.
class LineEditControl : public ValueControl
{
public:
    using ValueControl::ValueControl;

    void setValue(int value) override;
};
