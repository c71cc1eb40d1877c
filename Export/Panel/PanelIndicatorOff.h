#pragma once

#include "Export/Panel/PanelColorOnly.h"

namespace QZTExport {

// The unlit state of an indicator design.
class PanelIndicatorOff : public PanelColorOnly<PanelIndicatorOff>
{
public:
    void writeIndicatorOff(Tree& node) const { write(node); }
};

} // namespace QZTExport
