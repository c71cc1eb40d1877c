#pragma once

#include "View/Widgets/WidgetControlBase.h"

#include <atomic>

// Binds a dial to its device parameter (raw values): the dial's chosen
// device values go to parameter 0, and the device's values come back to the
// dial as WidgetKey::Value. The dial handles its pointer itself. GUI
// thread, apart from the device-state calls (WidgetControlBase).
class DialControl : public WidgetControlBase
{
public:
    DialControl(IWidget* widget, StatusIndicator* statusIndicator);

    // The last value the device reported while its status was normal;
    // noValue until then.
    int lastValue() const override { return m_lastValue.load(); }
    void handlePress(const QPointF&) override {}
    void handleMove(const QPointF&) override {}
    void handleRelease(const QPointF&) override {}
    void setValue(int value) override;
    // Binds only a widget with a complete assignment.
    void bindParameters() override;

    void dictionaryValueChanged(ControlParameter*, int, const DictionaryType&) override {}
    void viewStepValueChanged(ControlParameter*, int, int) override {}
    void rawValueChanged(ControlParameter* parameter, int index, int rawValue, const std::string& text) override;

private:
    const bool m_assigned;
    std::atomic<int> m_lastValue {noValue};
};
