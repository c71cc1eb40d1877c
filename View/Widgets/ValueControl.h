#pragma once

#include "View/Widgets/WidgetControlBase.h"

// Binds a value display to its device parameter (raw values): each value
// the device reports reaches the widget as WidgetKey::Value and then its
// text as WIDGET_RAWVALUETEXT, under the parameter's index. It never sends.
// GUI thread, apart from the device-state calls (WidgetControlBase).
class ValueControl : public WidgetControlBase
{
public:
    ValueControl(IWidget* widget, StatusIndicator* statusIndicator);

    void handlePress(const QPointF&) override {}
    void handleMove(const QPointF&) override {}
    void handleRelease(const QPointF&) override {}
    void setValue(int) override {}
    // Binds only a widget with a complete assignment.
    void bindParameters() override;

    void dictionaryValueChanged(ControlParameter*, int, const DictionaryType&) override {}
    void viewStepValueChanged(ControlParameter*, int, int) override {}
    void rawValueChanged(ControlParameter* parameter, int index, int rawValue, const std::string& text) override;

private:
    const bool m_assigned;
};
