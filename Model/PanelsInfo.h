#pragma once

#include "Model/BaseXML.h"
#include "Model/Owned.h"
#include "Model/PanelInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

// The controllers of a project, with their order.
class PanelsInfo : public BaseXML
{
public:
    std::vector<std::int32_t> ControllerOrder;
    std::vector<Owned<PanelInfo>> panels;

    void readChild(const Entry& child) override;

    // ControllerOrder alone (the Config section form).
    void writeOrder(Tree& element) const;
    // The same for the given order.
    static void writeOrder(Tree& element, const std::vector<std::int32_t>& controllerOrder);
    // The order, then every controller in full.
    void write(Tree& element) const;
    // Adds a "Controller" element for the first controller with the id, in
    // its Controller section form; writes nothing when no controller has it.
    void writePanel(Tree& parent, std::int32_t controllerId) const;

    PanelInfo* findPanelInfo(std::int32_t controllerId) const;
    // The id of the first controller record (not the first of the order), or
    // -1 when there is none.
    std::int32_t getFirstControllerId() const;
    void removePanelInfo(std::int32_t controllerId);
};
