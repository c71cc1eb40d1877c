#pragma once

#include "Export/Panel/PanelColorOnly.h"

namespace QZTExport {

// The colour of the transport keys of a transportation design.
class PanelKey : public PanelColorOnly<PanelKey>
{
public:
    void writeKey(Tree& node) const { write(node); }
};

} // namespace QZTExport
