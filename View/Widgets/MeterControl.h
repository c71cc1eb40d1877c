#pragma once

#include "View/Widgets/WidgetControlBase.h"

// Binds a meter to its device parameter for reading only: every raw value
// the device reports goes to the meter as WidgetKey::Value, also while the
// device is offline or in emergency; lastValue keeps the last value that
// arrived while the device was normal. It never sends. GUI thread, apart
// from the device-state calls (WidgetControlBase).
class MeterControl : public WidgetControlBase
{
public:
    MeterControl(IWidget* widget, StatusIndicator* statusIndicator);

    int lastValue() const override { return m_lastValue; }
    void handlePress(const QPointF&) override {}
    void handleMove(const QPointF&) override {}
    void handleRelease(const QPointF&) override {}
    // A meter has no output.
    void setValue(int) override {}
    // Binds only a widget with a complete assignment.
    void bindParameters() override;

    void dictionaryValueChanged(ControlParameter*, int, const DictionaryType&) override {}
    void viewStepValueChanged(ControlParameter*, int, int) override {}
    void rawValueChanged(ControlParameter* parameter, int index, int rawValue, const std::string& text) override;

private:
    const bool m_assigned;
    int m_lastValue = noValue;
};
