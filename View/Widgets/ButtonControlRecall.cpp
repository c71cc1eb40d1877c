/*
 * Asks devices to recall a stored target and follows their notices to tell whether that target is
 * the last one recalled. parametersBound() builds one entry per parameter, pressed() sends each
 * non-empty recall value, and rawValueChanged() records matching notices for state() to compare
 * with the entry's address.
 */
#include "View/Widgets/ButtonControlRecall.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Link/ValueTableLink.h"
#include "View/Widgets/ControlParameterHolder.h"
#include "View/Widgets/IWidget.h"

#include <algorithm>

namespace {

const char* const stateful = "ID_RESSTR_LISTS_INDICATORMODE_STATEFUL";
const char* const pressMode = "ID_RESSTR_LISTS_INDICATORMODE_PRESS";
const char* const clearNotice = "@Clear";

} // namespace

ButtonControlRecall::ButtonControlRecall(IWidget* widget, StatusIndicator* statusIndicator)
    : ButtonControlBase(widget, statusIndicator, false, TouchKind::Latched)
    , m_indicatorMode(anyCastStringOrEmpty(widget->getProperties().get(WIDGET_CONTROL_INDICATORMODE)))
{
}

// "A 1:2" gives "A" at the blank and "A:2" gives "A" at the colon; with neither, end is npos and
// substr returns the whole text.
std::string ButtonControlRecall::addressPrefix(const std::string& text)
{
    std::size_t end = text.find(' ');
    if (end == std::string::npos)
        end = text.find(':');
    return text.substr(0, end);
}

void ButtonControlRecall::parametersBound()
{
    const ControlParameterHolder* holder = parameters();
    const ValueTableLink& link = ValueTableLink::current();
    m_entries.clear();
    for (int i = 0; i < holder->count(); ++i) {
        Entry entry;
        const std::string model = holder->modelName(i);
        const std::string id = holder->parameterId(i);
        entry.stateless = link.isStatelessParameter(model, id);
        const auto captions = link.channelCaptions(model, id);
        // A first caption of "-1", like a missing one, leaves recallValue empty, and pressed()
        // then skips the parameter. The entry is still added, so that m_entries keeps the
        // parameter indexes.
        if (!captions.empty() && captions.front().second != "-1")
            entry.recallValue = captions.front().second;
        entry.address = holder->address(i);
        m_entries.push_back(entry);
    }
}

ButtonState ButtonControlRecall::state() const
{
    if (m_indicatorMode == pressMode)
        return true;
    if (m_indicatorMode != stateful)
        return false;
    return std::all_of(m_entries.begin(), m_entries.end(),
                       [](const Entry& entry) { return entry.lastRecalled == entry.address; });
}

void ButtonControlRecall::pressed()
{
    ControlParameterHolder* holder = parameters();
    if (!holder)
        return;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i].recallValue.empty())
            holder->recall(m_entries[i].recallValue, static_cast<int>(i));
    }
}

void ButtonControlRecall::rawValueChanged(ControlParameter*, int index, int, const std::string& text)
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_entries.size()) {
        Entry& entry = m_entries[static_cast<std::size_t>(index)];
        if (entry.stateless) {
            // A stateless parameter's notices say nothing about this button.
        } else if (text == clearNotice) {
            entry.lastRecalled.clear();
        } else if (addressPrefix(entry.address) == addressPrefix(text)) {
            // The prefix only decides whether a notice concerns this entry; the whole text is
            // stored. With address "A 1", a notice "A 2" therefore turns a stateful button off,
            // while "B 2" changes nothing.
            entry.lastRecalled = text;
        }
    }
    touchHandler().refresh();
}
