#pragma once

#include "Model/BaseXML.h"
#include "Model/Owned.h"
#include "Model/WidgetParamInfoPerParam.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The parameter table of a widget: 16 slots, slot i holding the parameter
// with ParameterNo i. Every slot always holds a record.
class WidgetParamInfo : public BaseXML
{
public:
    static constexpr std::size_t SlotCount = 16;

    WidgetParamInfo();

    void readChild(const Entry& child) override;

    // Slot 0's fields directly into the element, then one "Parameters" child
    // per assigned slot.
    void write(Tree& element) const;
    std::unique_ptr<WidgetParamInfo> clone() const;

    // The caller keeps `slot` within 0..15.
    WidgetParamInfoPerParam& slot(std::size_t slot) { return *m_slots[slot]; }
    const WidgetParamInfoPerParam& slot(std::size_t slot) const { return *m_slots[slot]; }
    std::string getParameterId(std::size_t slot) const { return m_slots[slot]->ParameterId; }
    std::string getAddress(std::size_t slot) const { return m_slots[slot]->Address; }

    // Every slot back to its number with nothing assigned.
    void resetSlots();
    // Resets the slots assigned to the device.
    void clearParametersOfDevice(std::uint32_t deviceId);

private:
    std::array<Owned<WidgetParamInfoPerParam>, SlotCount> m_slots;
};
