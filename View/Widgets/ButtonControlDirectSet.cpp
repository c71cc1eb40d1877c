/*
 * Sends one fixed list position to each bound parameter and derives the button's look from what
 * the devices report back. parametersBound() fills m_entries, pressed() sends from it, and
 * viewStepValueChanged() updates it and refreshes the touch handler; state() only reads it.
 */
#include "View/Widgets/ButtonControlDirectSet.h"

#include "Model/PropertyKeys.h"
#include "View/Widgets/ControlParameterHolder.h"
#include "View/Widgets/IWidget.h"

#include <algorithm>

namespace {

const char* const stateful = "ID_RESSTR_LISTS_INDICATORMODE_STATEFUL";
const char* const pressMode = "ID_RESSTR_LISTS_INDICATORMODE_PRESS";

} // namespace

ButtonControlDirectSet::ButtonControlDirectSet(IWidget* widget, StatusIndicator* statusIndicator)
    : ButtonControlBase(widget, statusIndicator, true, TouchKind::Latched)
    , m_indicatorMode(anyCastStringOrEmpty(widget->getProperties().get(WIDGET_CONTROL_INDICATORMODE)))
{
}

void ButtonControlDirectSet::parametersBound()
{
    m_entries.clear();
    // A parameter without a usable press text still takes an empty slot, because the position in
    // m_entries is the parameter index used for sending and for reports.
    for (const auto& press : valueIndexes(WIDGET_CONTROL_PRESSVALUE))
        m_entries.push_back(press ? std::optional<Entry>(Entry {*press, *press}) : std::nullopt);
}

ButtonState ButtonControlDirectSet::state() const
{
    if (m_indicatorMode == pressMode)
        return true;
    if (m_indicatorMode != stateful)
        return false;
    // With press values 3 and 5, reports of 3 and 4 leave the button off until the second
    // parameter reports 5.
    return std::all_of(m_entries.begin(), m_entries.end(),
                       [](const std::optional<Entry>& entry) { return !entry || entry->current == entry->press; });
}

void ButtonControlDirectSet::pressed()
{
    ControlParameterHolder* holder = parameters();
    if (!holder)
        return;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i])
            holder->setValue(m_entries[i]->press, static_cast<int>(i));
    }
}

void ButtonControlDirectSet::viewStepValueChanged(ControlParameter*, int index, int value)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size())
        return;
    if (m_entries[static_cast<std::size_t>(index)])
        m_entries[static_cast<std::size_t>(index)]->current = value;
    touchHandler().refresh();
}
