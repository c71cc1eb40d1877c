/*
 * Follows one device parameter and tells the widget which zone to show. The constructor settles
 * the number domain once, then converts the parameter's limits and the zones' thresholds into it,
 * so a reported value is compared without another table lookup. The ranges are a snapshot: entries
 * changed in the widget later do not reach a control that already exists. A report passes the
 * limit check, then the duplicate check, then the search through the ranges, and only a change of
 * zone is handed to the widget.
 */
#include "View/Widgets/IndicatorControl.h"

#include "View/Utility/Link/DeviceLink.h"
#include "View/Utility/Link/ValueTableLink.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetKeys.h"

#include <climits>
#include <utility>

namespace {

// Zone logics are compared with these ids as plain text, so the entries must carry exactly these
// strings for a range to match.
const char* const logicEqual = "ID_RESSTR_LISTS_INDICATORLOGIC_EQUALTOTHRESHOLDA";
const char* const logicNotEqual = "ID_RESSTR_LISTS_INDICATORLOGIC_NOTEQUALTOTHRESHOLDA";

std::pair<std::string, std::string> parameterOf(const IWidget* widget)
{
    if (!widget)
        return {};
    const std::uint32_t deviceId = widget->deviceId(0);
    return {DeviceLink::current().deviceModelText(deviceId), widget->parameterId(0)};
}

bool isMeterBehaviour(const IWidget* widget)
{
    const auto [model, parameter] = parameterOf(widget);
    return ValueTableLink::current().behavior(model, parameter) == "Meter";
}

} // namespace

// Assignment and mode are worked out here because the base class needs the mode before any member
// exists. A null or unassigned widget gets view step mode without the value table being asked.
IndicatorControl::IndicatorControl(IWidget* widget, StatusIndicator* statusIndicator)
    : IndicatorControl(widget, statusIndicator, widget && isParameterAssigned(*widget),
                       !(widget && isParameterAssigned(*widget) && isMeterBehaviour(widget)))
{
}

IndicatorControl::IndicatorControl(IWidget* widget, StatusIndicator* statusIndicator, bool assigned,
                                   bool viewStepMode)
    : WidgetControlBase(widget, statusIndicator, viewStepMode)
    , m_assigned(assigned)
    , m_viewStepMode(viewStepMode)
{
    if (statusIndicator)
        statusIndicator->setDeviceStatus(m_assigned ? StatusIndicator::Offline : StatusIndicator::NotAssigned);
    if (!m_assigned)
        return;
    std::tie(m_model, m_parameterId) = parameterOf(widget);
    const ValueTableLink& link = ValueTableLink::current();
    const std::optional<int> upper = toDomain(link.maximumValue(m_model, m_parameterId));
    const std::optional<int> lower = toDomain(link.minimumValue(m_model, m_parameterId));
    if (upper && lower) {
        // A table that runs downwards still has its limits in order.
        m_lowerLimit = std::min(*lower, *upper);
        m_upperLimit = std::max(*lower, *upper);
    } else {
        // Without both limits every value counts as outside.
        m_lowerLimit = 1;
        // No value satisfies 1 <= value <= 0, so isInRange needs no extra flag for missing limits.
        m_upperLimit = 0;
    }
    buildZoneRanges();
}

void IndicatorControl::bindParameters()
{
    if (m_assigned)
        WidgetControlBase::bindParameters();
}

// A display text in the control's value domain; none when the table lacks it.
std::optional<int> IndicatorControl::toDomain(const std::string& text) const
{
    const ValueTableLink& link = ValueTableLink::current();
    if (m_viewStepMode) {
        const int index = link.parameterValueIndex(m_model, m_parameterId, text);
        return index < 0 ? std::nullopt : std::optional<int>(index);
    }
    const std::int32_t raw = link.contactValueForPhysical(m_model, m_parameterId, text);
    // INT32_MAX is the lookup's mark for a text it cannot convert; kept as a number it would act
    // as a huge bound.
    return raw == INT32_MAX ? std::nullopt : std::optional<int>(raw);
}

void IndicatorControl::buildZoneRanges()
{
    const std::string means = ValueTableLink::current().tableMeans(m_model, m_parameterId);
    for (const DictionaryType& zone : anyCastDictionaryListOrEmpty(widget()->value(WidgetKey::IndicatorEntries))) {
        ZoneRange range;
        // The type comes from the parameter's table, not from the ZoneValueType stored in the
        // entry.
        range.valueType = means;
        range.zoneId = anyCastIntOrZero(zone.get(WidgetKey::ZoneId));
        const std::string lower = anyCastStringOrEmpty(zone.get(WidgetKey::ZoneLowerThreshold));
        if (means == "List") {
            range.lowerLogic = anyCastStringOrEmpty(zone.get(WidgetKey::ZoneLowerLogic));
            range.item = toDomain(lower);
        } else if (means == "Input") {
            range.lowerLogic = anyCastStringOrEmpty(zone.get(WidgetKey::ZoneLowerLogic));
            range.upperLogic = anyCastStringOrEmpty(zone.get(WidgetKey::ZoneUpperLogic));
            range.lower = toDomain(lower);
            range.upper = toDomain(anyCastStringOrEmpty(zone.get(WidgetKey::ZoneUpperThreshold)));
        }
        m_ranges.push_back(std::move(range));
    }
}

bool IndicatorControl::matchesRange(const ZoneRange& range, int value)
{
    if (!range.lower || !range.upper)
        return false;
    const int a = *range.lower;
    const int b = *range.upper;
    const std::string& l = range.lowerLogic;
    const std::string& u = range.upperLogic;
    if (l == u) {
        if (u == logicEqual)
            return a <= value && value <= b;
        if (u == logicNotEqual)
            return a < value && value < b;
        return false;
    }
    // With bounds 0 and 50, upper logic NE and lower logic EQ, 0 and 49 match but 50 does not.
    if (u == logicNotEqual)
        return a <= value && value < b;
    if (u == logicEqual)
        return a < value && value <= b;
    return false;
}

int IndicatorControl::findZone(int value) const
{
    for (const ZoneRange& range : m_ranges) {
        if (range.valueType == "List" && range.item && *range.item == value)
            return range.zoneId;
        if (range.valueType == "Input" && matchesRange(range, value))
            return range.zoneId;
    }
    return -1;
}

bool IndicatorControl::isInRange(int value) const
{
    return m_lowerLimit <= value && value <= m_upperLimit;
}

void IndicatorControl::viewStepValueChanged(ControlParameter*, int, int value)
{
    if (!isInRange(value)) {
        // The lamp keeps its zone here, but the value is remembered so that the next one inside
        // the limits is not taken for a repeat.
        m_receivedValue = value;
        return;
    }
    applyValue(value);
}

// A raw value outside the parameter's range turns the lamp off.
void IndicatorControl::rawValueChanged(ControlParameter*, int, int value, const std::string&)
{
    if (!isInRange(value)) {
        m_receivedValue = value;
        // After 5, an outside value and 5 again, the second 5 is evaluated afresh because the
        // outside value was stored; otherwise the lamp would stay off.
        if (m_currentZone != 0)
            showZone(0);
        return;
    }
    applyValue(value);
}

void IndicatorControl::applyValue(int value)
{
    if (m_receivedValue == value)
        return;
    m_receivedValue = value;
    const int zone = findZone(value);
    // A value in no range gives -1 and leaves the lamp as it is. The current zone starts at -1, so
    // the first zone found is always reported.
    if (zone >= 0 && zone != m_currentZone)
        showZone(zone);
}

void IndicatorControl::showZone(int zone)
{
    m_currentZone = zone;
    widget()->propertyChanged(WidgetKey::CurrentZone, 0, zone);
}
