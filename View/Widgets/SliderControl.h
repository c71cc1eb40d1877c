#pragma once

#include "View/Widgets/WidgetControlBase.h"

#include <optional>
#include <vector>

// Binds a slider to its device parameters (raw values): the slider's values
// go to every bound parameter in index order, and the device's values come
// back to the slider as WidgetKey::Value. With several parameters the
// slider shows the smallest value among the parameters that have reported
// (a parameter that has not reported yet does not pull it to 0). The
// slider handles its pointer itself. GUI thread, apart from the
// device-state calls (WidgetControlBase).
class SliderControl : public WidgetControlBase
{
public:
    SliderControl(IWidget* widget, StatusIndicator* statusIndicator);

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
    std::vector<std::optional<int>> m_lastValues;
};
