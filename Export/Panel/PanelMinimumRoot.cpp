/*
 * Reads just the PanelConfig child of a panel document and skips its siblings.
 */
#include "Export/Panel/PanelMinimumRoot.h"

namespace QZTExport {

void PanelMinimumRoot::readChild(const Entry& child)
{
    if (child.first != "PanelConfig")
        return;
    // Filled before the swap, so a read that throws leaves the old Config in place.
    auto config = std::make_unique<PanelConfigMinimum>();
    config->read(child.second);
    Config.reset(std::move(config));
}

} // namespace QZTExport
