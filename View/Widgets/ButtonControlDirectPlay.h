#pragma once

#include "View/Widgets/ButtonControlBase.h"

#include <string>

// The direct-play button's control: an accepted touch makes the player of
// the first bound device play or pause one song or one folder, as the
// widget's play properties say. The command is prepared once, when the
// control is built; a behaviour that is neither play nor pause sends
// nothing. The button shows the off look once touched. GUI thread, apart
// from the device-state calls.
class ButtonControlDirectPlay : public ButtonControlBase
{
public:
    ButtonControlDirectPlay(IWidget* widget, StatusIndicator* statusIndicator);

    // The interval property (seconds) as the player's text: tenths of a
    // second with one decimal ("25.0" for 2.5 s); empty without the key.
    static std::string intervalText(const DictionaryType& properties);

    void pressed() override;

    const std::string& behaviorCommand() const { return m_behaviorCommand; }
    const std::string& playSpecification() const { return m_playSpecification; }

private:
    std::string m_behaviorCommand;
    std::string m_playSpecification;
};
