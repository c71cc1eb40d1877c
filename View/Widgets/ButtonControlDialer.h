#pragma once

#include "View/Widgets/IDialerDelegate.h"
#include "View/Widgets/ItemListBase.h"

class DialogDialer;

// The dialer button's control: a telephone keypad for a conference device.
// The bound parameter's raw value tells whether a call is in progress (0:
// none); while one is, the keys send tones instead of building a number.
class ButtonControlDialer : public ItemListBase, public IDialerDelegate
{
    Q_OBJECT

public:
    ButtonControlDialer(IWidget* widget, StatusIndicator* statusIndicator);

    void showPopup() override;
    void rawValueChanged(ControlParameter* parameter, int index, int rawValue,
                         const std::string& rawValueString) override;

    std::string dialerTitle() const override;
    bool isOnline() const override { return ItemListBase::isOnline(); }
    bool isInCall() const override { return m_inCall; }
    void dial(const std::string& number) override;
    void sendDtmf(const std::string& digits) override;

private:
    DialogDialer* m_dialog = nullptr;
    bool m_inCall = false;
};
