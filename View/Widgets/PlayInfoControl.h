#pragma once

#include "View/Widgets/WidgetControlBase.h"

// Binds a play-information panel to the parameter that carries its player's
// play information: every record reaches the panel as WidgetKey::Value with
// its parameter index, and the device's reachability sets the panel's status
// icon (offline until the device reports). It sends nothing. GUI thread,
// apart from the device-state calls (WidgetControlBase).
class PlayInfoControl : public WidgetControlBase
{
public:
    PlayInfoControl(IWidget* widget, StatusIndicator* statusIndicator);

    // Binds only a widget with a complete assignment.
    void bindParameters() override;

    void handlePress(const QPointF&) override {}
    void handleMove(const QPointF&) override {}
    void handleRelease(const QPointF&) override {}
    void setValue(int) override {}

    void dictionaryValueChanged(ControlParameter* parameter, int index, const DictionaryType& value) override;
    void viewStepValueChanged(ControlParameter*, int, int) override {}
    void rawValueChanged(ControlParameter*, int, int, const std::string&) override {}

private:
    const bool m_assigned;
};
