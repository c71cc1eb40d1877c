/*
 * Turns keypad input into call commands for a conference device and keeps one flag, whether a call
 * is up, from the device's raw value.
 */
#include "View/Widgets/ButtonControlDialer.h"

#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/DialogDialer.h"

namespace {

constexpr int dialNumber = 2;
constexpr int sendTones = 3;

} // namespace

ButtonControlDialer::ButtonControlDialer(IWidget* widget, StatusIndicator* statusIndicator)
    : ItemListBase(widget, statusIndicator)
{
}

void ButtonControlDialer::showPopup()
{
    DialogDialer& dialog = popupOf(m_dialog);
    dialog.showModal(this);
}

void ButtonControlDialer::rawValueChanged(ControlParameter*, int, int rawValue, const std::string&)
{
    // Stored before reload(), so whatever the reload reads back through isInCall() is the new
    // state.
    m_inCall = rawValue != 0;
    reload();
}

std::string ButtonControlDialer::dialerTitle() const
{
    return Common::tr(QStringLiteral("ID_RESSTR_WIDGETTYPE_DIALER")).toStdString();
}

void ButtonControlDialer::dial(const std::string& number)
{
    if (!number.empty())
        sendCallControl(number, dialNumber);
}

// Does not look at m_inCall itself: the caller chooses between this and dial().
void ButtonControlDialer::sendDtmf(const std::string& digits)
{
    if (!digits.empty())
        sendCallControl(digits, sendTones);
}
