#include "Model/WidgetParamInfo.h"

#include "Model/XmlValues.h"

WidgetParamInfo::WidgetParamInfo()
{
    resetSlots();
}

void WidgetParamInfo::readChild(const Entry& child)
{
    // A parameter written directly under "Parameter" fills slot 0, which
    // keeps its number whatever number is written there: a slot numbered
    // otherwise would be written back as a second assignment of that number.
    if (child.first != "Parameters") {
        m_slots[0]->readChild(child);
        m_slots[0]->ParameterNo = 0;
        return;
    }
    auto parameter = std::make_unique<WidgetParamInfoPerParam>();
    parameter->read(child.second);
    if (parameter->ParameterNo >= 0 && parameter->ParameterNo < static_cast<std::int32_t>(SlotCount))
        m_slots[static_cast<std::size_t>(parameter->ParameterNo)].reset(std::move(parameter));
}

void WidgetParamInfo::write(Tree& element) const
{
    m_slots[0]->write(element);
    for (const auto& parameter : m_slots) {
        if (parameter->isAssigned())
            parameter->write(addElement(element, "Parameters"));
    }
}

std::unique_ptr<WidgetParamInfo> WidgetParamInfo::clone() const
{
    return std::make_unique<WidgetParamInfo>(*this);
}

void WidgetParamInfo::resetSlots()
{
    for (std::size_t i = 0; i < SlotCount; ++i)
        m_slots[i].reset(std::make_unique<WidgetParamInfoPerParam>(static_cast<std::int32_t>(i)));
}

void WidgetParamInfo::clearParametersOfDevice(std::uint32_t deviceId)
{
    for (std::size_t i = 0; i < SlotCount; ++i) {
        if (m_slots[i]->DeviceId == deviceId)
            m_slots[i].reset(std::make_unique<WidgetParamInfoPerParam>(static_cast<std::int32_t>(i)));
    }
}
