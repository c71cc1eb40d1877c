#pragma once

#include "Export/Panel/PanelColorOnly.h"

namespace QZTExport {

// The part of a meter or slider slit beyond the value.
class PanelOffSlit : public PanelColorOnly<PanelOffSlit>
{
public:
    void writeOffSlit(Tree& node) const { write(node); }
};

} // namespace QZTExport
