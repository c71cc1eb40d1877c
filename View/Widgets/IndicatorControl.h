#pragma once

#include "View/Widgets/WidgetControlBase.h"

#include <optional>
#include <string>
#include <vector>

// Binds an indicator to its device parameter and chooses the zone it shows
// (WidgetKey::CurrentZone) from each reported value and the zones' ranges,
// the first zone in list order whose range holds the value. It works on
// table positions (view steps), or on raw device values for a parameter of
// behaviour "Meter". Bounds that the parameter's table does not hold make
// their zone match nothing; the table's limits are taken in ascending
// order. It never sends. GUI thread, apart from the device-state calls
// (WidgetControlBase).
class IndicatorControl : public WidgetControlBase
{
public:
    // One zone's range in the control's value domain.
    struct ZoneRange
    {
        std::string valueType; // "Input", "List" or another text (never matches)
        std::string lowerLogic;
        std::string upperLogic;
        std::optional<int> lower; // none: the bound is not in the table
        std::optional<int> upper;
        std::optional<int> item; // a "List" zone's item
        int zoneId = -1;
    };

    IndicatorControl(IWidget* widget, StatusIndicator* statusIndicator);

    // The zone of the first range that holds the value; -1 for none.
    int findZone(int value) const;
    // The range test of an "Input" zone: both logics EQ include both
    // bounds, both NE exclude them; different logics take the upper one's
    // inclusion and the opposite for the lower bound.
    static bool matchesRange(const ZoneRange& range, int value);
    const std::vector<ZoneRange>& ranges() const { return m_ranges; }
    bool isViewStepMode() const { return m_viewStepMode; }

    void handlePress(const QPointF&) override {}
    void handleMove(const QPointF&) override {}
    void handleRelease(const QPointF&) override {}
    void setValue(int) override {}
    // Binds only a widget with a complete assignment.
    void bindParameters() override;

    void dictionaryValueChanged(ControlParameter*, int, const DictionaryType&) override {}
    void viewStepValueChanged(ControlParameter* parameter, int index, int value) override;
    void rawValueChanged(ControlParameter* parameter, int index, int value, const std::string& text) override;

private:
    IndicatorControl(IWidget* widget, StatusIndicator* statusIndicator, bool assigned, bool viewStepMode);

    std::optional<int> toDomain(const std::string& text) const;
    void buildZoneRanges();
    bool isInRange(int value) const;
    void applyValue(int value);
    void showZone(int zone);

    const bool m_assigned;
    const bool m_viewStepMode;
    std::string m_model;
    std::string m_parameterId;
    int m_lowerLimit = 0;
    int m_upperLimit = 0;
    std::vector<ZoneRange> m_ranges;
    int m_currentZone = -1;
    // None until the first value arrives.
    std::optional<int> m_receivedValue;
};
