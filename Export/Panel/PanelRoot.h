#pragma once

#include "Export/Panel/PanelConfig.h"
#include "Export/RemoteControl/FreeConfigStructure.h"
#include "Model/BaseXML.h"

#include <memory>
#include <vector>

namespace QZTExport {

// The document of a touch-panel file: one controller's configuration and the
// remote-control lists read with it. A list's element is kept as it was read
// and written back unchanged.
class PanelRoot : public BaseXML
{
public:
    struct RemoteControlList
    {
        std::unique_ptr<FreeConfigStructure> structure;
        Tree element;
    };

    PanelRoot() = default;
    PanelRoot(const PanelRoot&) = delete;
    PanelRoot& operator=(const PanelRoot&) = delete;

    Owned<PanelConfig> Config; // absent until set
    std::vector<RemoteControlList> remoteControlLists;

    void setConfig(std::unique_ptr<PanelConfig> config) { Config.reset(std::move(config)); }

    // PanelConfig: a new configuration replacing the one held;
    // RemoteControlList: parsed into a free-configuration structure, and the
    // element kept with it. Other children are ignored.
    void readChild(const Entry& child) override;

    // Adds the element Root to an empty document tree, holding PanelConfig
    // and the kept remote-control lists; writes nothing at all without a
    // configuration.
    void writeRoot(Tree& document) const;
};

} // namespace QZTExport
