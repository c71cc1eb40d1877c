#pragma once

#include "View/Widgets/ButtonControlBase.h"

#include <optional>
#include <string>
#include <vector>

// The on/off button's control: each bound parameter has an on and an off
// value (list positions of the texts WIDGET_CONTROL_ONVALUE and
// WIDGET_CONTROL_OFFVALUE). Alternate mode toggles all parameters on one
// accepted touch; momentary mode sends on at the press and off once, when
// the touch ends or leaves the button. The button shows on when every
// parameter holds its on value, off when every one holds its off value, and
// the mixed look otherwise.
//
// A parameter whose on or off text is not in its value list is left out:
// nothing is sent to it and it does not count for the state, so a device
// never receives a position the panel did not mean. GUI thread, apart from
// the device-state calls.
class ButtonControlOnOff : public ButtonControlBase
{
public:
    ButtonControlOnOff(IWidget* widget, StatusIndicator* statusIndicator);

    ButtonState state() const override;
    void pressed() override;
    void released() override;
    void viewStepValueChanged(ControlParameter* parameter, int index, int value) override;

protected:
    void parametersBound() override;

private:
    struct Entry
    {
        int on = 0;
        int off = 0;
        int current = 0; // the off value until the device reports
    };

    void sendAll(int Entry::*value);

    const std::string m_switchingMode;
    // Per parameter index; none for a parameter left out.
    std::vector<std::optional<Entry>> m_entries;
};
