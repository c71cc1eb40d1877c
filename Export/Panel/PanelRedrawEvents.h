#pragma once

#include "Export/Panel/PanelRedrawEvent.h"
#include "Model/SchemaRecord.h"

#include <vector>

namespace QZTExport {

// The redraw events of a controller.
class PanelRedrawEvents : public SchemaRecord<PanelRedrawEvents>
{
public:
    std::vector<Owned<PanelRedrawEvent>> events;

    // One RedrawEvent element per event.
    void writeRedrawEvents(Tree& node) const { write(node); }

    static const XmlSchema<PanelRedrawEvents>& schema();
};

} // namespace QZTExport
