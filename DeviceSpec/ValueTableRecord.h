#pragma once

#include "DeviceSpec/InputScale.h"
#include "DeviceSpec/SpecTypes.h"

namespace Device {

// The lists and maps of one value-table entry, read from the file or
// generated.
struct ValueTableRecord
{
    IntegerList contactValues;   // "viewpos_contact": raw device values
    TextList physicalValues;     // "viewpos_physical": display texts, same order
    CoefficientMap scaleA;       // "scale_a"
    CoefficientMap scaleB;       // "scale_b"
    CoefficientMap scaleC;       // "scale_c"
    InputScale input;            // numeric view of "Input" entries
};

} // namespace Device
