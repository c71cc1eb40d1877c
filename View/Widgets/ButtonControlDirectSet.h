#pragma once

#include "View/Widgets/ButtonControlBase.h"

#include <optional>
#include <string>
#include <vector>

// The direct-set button's control: an accepted touch sets every bound
// parameter to its own press value (the list position of its
// WIDGET_CONTROL_PRESSVALUE text). In the stateful indicator mode the button
// lights while every parameter holds its press value; in the press mode it
// always shows on; any other mode shows off. A parameter whose press text is
// not in its value list gets nothing and does not count for the state. GUI
// thread, apart from the device-state calls.
class ButtonControlDirectSet : public ButtonControlBase
{
public:
    ButtonControlDirectSet(IWidget* widget, StatusIndicator* statusIndicator);

    ButtonState state() const override;
    void pressed() override;
    void viewStepValueChanged(ControlParameter* parameter, int index, int value) override;

protected:
    void parametersBound() override;

private:
    struct Entry
    {
        int press = 0;
        int current = 0; // the press value until the device reports
    };

    const std::string m_indicatorMode;
    std::vector<std::optional<Entry>> m_entries;
};
