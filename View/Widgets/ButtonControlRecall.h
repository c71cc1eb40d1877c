#pragma once

#include "View/Widgets/ButtonControlBase.h"

#include <string>
#include <vector>

// The recall button's control: an accepted touch asks each bound
// parameter's device to recall the parameter's target (the label of its
// first channel caption, sent as text). In the stateful indicator mode the
// button lights while every bound device reports exactly this parameter's
// address as the last recalled target; "@Clear" forgets it. Works with raw
// values and texts. GUI thread, apart from the device-state calls.
class ButtonControlRecall : public ButtonControlBase
{
public:
    ButtonControlRecall(IWidget* widget, StatusIndicator* statusIndicator);

    // The part of an address before its first blank; without a blank before
    // its first ':'; else the whole text.
    static std::string addressPrefix(const std::string& text);

    ButtonState state() const override;
    void pressed() override;
    void rawValueChanged(ControlParameter* parameter, int index, int rawValue, const std::string& text) override;

protected:
    void parametersBound() override;

private:
    struct Entry
    {
        bool stateless = false;
        std::string recallValue; // empty: nothing to recall
        std::string lastRecalled;
        std::string address;
    };

    const std::string m_indicatorMode;
    std::vector<Entry> m_entries;
};
