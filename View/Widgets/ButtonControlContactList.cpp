/*
 * Connects a list pop-up to a conference device: opening it sends a request, the answer arrives
 * later as a dictionary that replaces the rows, and the delegate getters read those rows by index.
 * A chosen row goes back to the device as a dial command, through the same call that carried the
 * request.
 */
#include "View/Widgets/ButtonControlContactList.h"

#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/DialogContactList.h"
#include "View/Widgets/WidgetKeys.h"

namespace {

constexpr int askForContacts = 0;
constexpr int dialNumber = 2;

} // namespace

ButtonControlContactList::ButtonControlContactList(IWidget* widget, StatusIndicator* statusIndicator)
    : ItemListBase(widget, statusIndicator)
{
}

void ButtonControlContactList::showPopup()
{
    DialogContactList& dialog = popupOf(m_dialog);
    sendCallControl(std::string(), askForContacts);
    dialog.showModal(this);
}

void ButtonControlContactList::dictionaryValueChanged(ControlParameter*, int, const DictionaryType& value)
{
    replaceRows(value);
}

std::string ButtonControlContactList::contactName(int index) const
{
    return rowText(index, WidgetKey::ContactName);
}

std::string ButtonControlContactList::listTitle() const
{
    return Common::tr(QStringLiteral("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_CONTACTLISTBUTTON")).toStdString();
}

// The match is a case-sensitive substring test and mobile is tried first, so a default of "work
// mobile" gives the mobile number. An empty or unknown kind falls through to the home number.
std::string ButtonControlContactList::contactNumber(int index) const
{
    const std::string kind = contactDefault(index);
    if (kind.find("mobile") != std::string::npos)
        return rowText(index, WidgetKey::ContactMobile);
    if (kind.find("work") != std::string::npos)
        return rowText(index, WidgetKey::ContactWork);
    return rowText(index, WidgetKey::ContactHome);
}

std::string ButtonControlContactList::contactDefault(int index) const
{
    return rowText(index, WidgetKey::ContactDefault);
}

void ButtonControlContactList::callContact(int index)
{
    const std::string number = contactNumber(index);
    if (!number.empty())
        sendCallControl(number, dialNumber);
}
