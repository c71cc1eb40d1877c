/*
 * Reads a touch-panel document into a configuration and its remote-control lists, and writes them
 * back under a new Root.
 */
#include "Export/Panel/PanelRoot.h"

#include "Model/XmlValues.h"

namespace QZTExport {

void PanelRoot::readChild(const Entry& child)
{
    if (child.first == "PanelConfig") {
        auto config = std::make_unique<PanelConfig>();
        config->read(child.second);
        Config.reset(std::move(config));
    } else if (child.first == "RemoteControlList") {
        RcslRoot list;
        list.read(child.second);
        auto structure = std::make_unique<FreeConfigStructure>();
        structure->build(list);
        // Writing uses the kept element, not the structure, so a change made to the structure does
        // not reach the file.
        remoteControlLists.push_back({std::move(structure), child.second});
    }
}

void PanelRoot::writeRoot(Tree& document) const
{
    // Tested before Root is added, so the document stays untouched even when lists are held.
    if (!Config)
        return;
    Tree& root = addElement(document, "Root");
    Config->writePanelConfig(addElement(root, "PanelConfig"));
    for (const RemoteControlList& list : remoteControlLists)
        root.push_back({"RemoteControlList", list.element});
}

} // namespace QZTExport
