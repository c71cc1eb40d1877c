/*
 * Feeds the recent-call pop-up from the rows kept by ItemListBase. showPopup asks the device for
 * the calls, dictionaryValueChanged puts the answer in place of the rows held, and the getters
 * each read one text of one row by its index. callRecent sends a row's number out through the same
 * call control that made the request.
 */
#include "View/Widgets/ButtonControlRecentList.h"

#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/DialogRecentList.h"
#include "View/Widgets/WidgetKeys.h"

namespace {

constexpr int askForRecentCalls = 1;
constexpr int dialNumber = 2;

} // namespace

ButtonControlRecentList::ButtonControlRecentList(IWidget* widget, StatusIndicator* statusIndicator)
    : ItemListBase(widget, statusIndicator)
{
}

void ButtonControlRecentList::showPopup()
{
    DialogRecentList& dialog = popupOf(m_dialog);
    // This request carries no number; the operation code alone tells it from a dial.
    sendCallControl(std::string(), askForRecentCalls);
    dialog.showModal(this);
}

void ButtonControlRecentList::dictionaryValueChanged(ControlParameter*, int, const DictionaryType& value)
{
    replaceRows(value);
}

std::string ButtonControlRecentList::recentName(int index) const
{
    return rowText(index, WidgetKey::RecentName);
}

std::string ButtonControlRecentList::listTitle() const
{
    return Common::tr(QStringLiteral("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_RECENTLISTBUTTON")).toStdString();
}

std::string ButtonControlRecentList::recentNumber(int index) const
{
    return rowText(index, WidgetKey::RecentNumber);
}

std::string ButtonControlRecentList::recentType(int index) const
{
    return rowText(index, WidgetKey::RecentType);
}

std::string ButtonControlRecentList::recentTime(int index) const
{
    return rowText(index, WidgetKey::RecentTime);
}

std::string ButtonControlRecentList::recentDuration(int index) const
{
    return rowText(index, WidgetKey::RecentDuration);
}

void ButtonControlRecentList::callRecent(int index)
{
    const std::string number = recentNumber(index);
    // A row without a number sends nothing, and the caller gets no sign of it.
    if (!number.empty())
        sendCallControl(number, dialNumber);
}
