/*
 * Keeps an on position, an off position and the last reported position for each usable parameter,
 * and sends one of the first two to all of them at a touch. The look and the toggle both come from
 * state(), which goes by the reported positions, so a sent value counts once the device confirms
 * it. The switching mode is fixed at construction and also picks the kind of touch.
 */
#include "View/Widgets/ButtonControlOnOff.h"

#include "Model/PropertyKeys.h"
#include "View/Widgets/ControlParameterHolder.h"
#include "View/Widgets/IWidget.h"

namespace {

const char* const alternate = "ID_RESSTR_LISTS_SWITCHINGMODE_ALTERNATE";
const char* const momentary = "ID_RESSTR_LISTS_SWITCHINGMODE_MOMENTARY";

std::string switchingModeOf(const IWidget* widget)
{
    return anyCastStringOrEmpty(widget->getProperties().get(WIDGET_CONTROL_SWITCHINGMODE));
}

} // namespace

// switchingModeOf() is called twice because the base class is built before m_switchingMode, which
// therefore cannot be read for the touch kind.
ButtonControlOnOff::ButtonControlOnOff(IWidget* widget, StatusIndicator* statusIndicator)
    : ButtonControlBase(widget, statusIndicator, true,
                        switchingModeOf(widget) == momentary ? TouchKind::Unlatched : TouchKind::Latched)
    , m_switchingMode(switchingModeOf(widget))
{
}

void ButtonControlOnOff::parametersBound()
{
    const auto on = valueIndexes(WIDGET_CONTROL_ONVALUE);
    const auto off = valueIndexes(WIDGET_CONTROL_OFFVALUE);
    m_entries.clear();
    for (std::size_t i = 0; i < on.size(); ++i) {
        if (on[i] && off[i])
            m_entries.push_back(Entry {*on[i], *off[i], *off[i]});
        else
            m_entries.push_back(std::nullopt);
    }
}

ButtonState ButtonControlOnOff::state() const
{
    bool allOff = true;
    bool allOn = true;
    for (const auto& entry : m_entries) {
        if (!entry)
            continue;
        allOff = allOff && entry->current == entry->off;
        allOn = allOn && entry->current == entry->on;
    }
    // Off is tested first, so a button with no usable entries shows off.
    if (allOff)
        return false;
    if (allOn)
        return true;
    return boost::logic::indeterminate;
}

void ButtonControlOnOff::pressed()
{
    if (m_switchingMode == alternate) {
        // Off turns on; on and mixed turn off.
        const ButtonState now = state();
        // A mixed state negates to mixed, which does not count as true, so it takes the off
        // branch: with one parameter on and one off, both are sent off.
        sendAll(!now ? &Entry::on : &Entry::off);
    } else if (m_switchingMode == momentary) {
        sendAll(&Entry::on);
    }
}

void ButtonControlOnOff::released()
{
    if (m_switchingMode == momentary)
        sendAll(&Entry::off);
}

void ButtonControlOnOff::sendAll(int Entry::*value)
{
    ControlParameterHolder* holder = parameters();
    if (!holder)
        return;
    // Sending changes nothing here: the state follows the device's answers,
    // so every parameter of one touch gets the value of the same state.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i])
            holder->setValue((*m_entries[i]).*value, static_cast<int>(i));
    }
}

void ButtonControlOnOff::viewStepValueChanged(ControlParameter*, int index, int value)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size())
        return;
    if (m_entries[static_cast<std::size_t>(index)])
        m_entries[static_cast<std::size_t>(index)]->current = value;
    touchHandler().refresh();
}
