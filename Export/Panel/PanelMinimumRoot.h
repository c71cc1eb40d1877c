#pragma once

#include "Export/Panel/PanelConfigMinimum.h"
#include "Model/BaseXML.h"

namespace QZTExport {

// A reader of a touch-panel document's Root that takes only the format
// version and the controller-wide settings (PanelConfig into a
// PanelConfigMinimum); everything else is ignored.
class PanelMinimumRoot : public BaseXML
{
public:
    Owned<PanelConfigMinimum> Config;

    void readChild(const Entry& child) override;
};

} // namespace QZTExport
