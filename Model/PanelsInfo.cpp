/*
 * Holds the controllers of a project as records, with a separate list of ids for their order.
 * Reading adds a record for each Controller element; writing puts the order first, then the
 * controllers in full. A single controller can also be written by id in its shorter header form.
 */
#include "Model/PanelsInfo.h"

#include "Model/RecordList.h"
#include "Model/XmlValues.h"

namespace {

std::int32_t controllerIdOf(const PanelInfo& panel)
{
    return panel.ControllerId;
}

} // namespace

void PanelsInfo::readChild(const Entry& child)
{
    // Elements with other names are ignored.
    if (child.first == "ControllerOrder") {
        appendIdList(child.second.data(), ControllerOrder);
    } else if (child.first == "Controller") {
        auto panel = std::make_unique<PanelInfo>();
        panel->read(child.second);
        panels.emplace_back(std::move(panel));
    }
}

void PanelsInfo::writeOrder(Tree& element) const
{
    writeOrder(element, ControllerOrder);
}

void PanelsInfo::writeOrder(Tree& element, const std::vector<std::int32_t>& controllerOrder)
{
    addElement(element, "ControllerOrder", joinIdList(controllerOrder));
}

void PanelsInfo::write(Tree& element) const
{
    writeOrder(element);
    for (const auto& panel : panels) {
        if (panel)
            panel->write(addElement(element, "Controller"));
    }
}

void PanelsInfo::writePanel(Tree& parent, std::int32_t controllerId) const
{
    if (const PanelInfo* panel = findPanelInfo(controllerId))
        panel->writeHeader(addElement(parent, "Controller"));
}

PanelInfo* PanelsInfo::findPanelInfo(std::int32_t controllerId) const
{
    return findRecordById(panels, controllerId, controllerIdOf);
}

std::int32_t PanelsInfo::getFirstControllerId() const
{
    // An empty entry at the front also gives -1; later entries are not tried.
    return panels.empty() || !panels.front() ? -1 : panels.front()->ControllerId;
}

void PanelsInfo::removePanelInfo(std::int32_t controllerId)
{
    // Both the records and ControllerOrder hold the id, so both are handed over.
    removeRecordById(panels, ControllerOrder, controllerId, controllerIdOf);
}
