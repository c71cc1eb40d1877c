#pragma once

#include "Export/Panel/PanelBackground.h"
#include "Export/Panel/PanelGrid.h"
#include "Export/Panel/PanelWidgets.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

namespace QZTExport {

// One page of a touch-panel controller.
class PanelPage : public SchemaRecord<PanelPage>
{
public:
    std::int32_t PageId = -1;
    bool PowerUser = false;
    std::string Title;
    Owned<PanelBackground> Background = makeOwned<PanelBackground>();
    Owned<PanelGrid> Grid = makeOwned<PanelGrid>();
    Owned<PanelWidgets> Widgets = makeOwned<PanelWidgets>();

    // Attributes PageId, PowerUser; elements Title, Background, Grid,
    // Widgets. (clone() is the page's deep copy.)
    void writePage(Tree& node) const { write(node); }

    static const XmlSchema<PanelPage>& schema();
};

} // namespace QZTExport
