/*
 * Shows a device parameter as a knob on a track and turns pointer, key and wheel input into
 * parameter values. The part of the value table between the two bounds becomes m_rangeValues,
 * m_currentIndex picks an entry of it, and knobPosition() and positionToValue() convert between
 * entries and pixels of m_track. While a range exists, input just sends through m_control; the
 * knob follows when a value arrives in propertyChanged() as WidgetKey::Value. Without a range
 * m_currentIndex is itself a pixel distance from the track's start, and input moves the knob
 * directly. The table must be rebuilt before the bounds are applied.
 */
#include "View/Widgets/Slider.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Link/DeviceLink.h"
#include "View/Utility/Link/PanelLink.h"
#include "View/Utility/Link/ValueTableLink.h"
#include "View/Utility/Geometry/GeometryFunctions.h"
#include "View/Utility/Geometry/MeasurementUnits.h"
#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"
#include "View/Utility/Images/ResourceImagesCache.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Geometry/ShapeFunctions.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Text/WidgetTypeNames.h"
#include "View/Widgets/PainterBackground.h"
#include "View/Widgets/PainterBorder.h"
#include "View/Widgets/PainterLabel.h"
#include "View/Widgets/NearestValueIndex.h"
#include "View/Widgets/PainterValueLabel.h"
#include "View/Widgets/ScalePainter.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetCaptions.h"
#include "View/Widgets/WidgetKeys.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

const char* const knobNone = "ID_RESSTR_LISTS_KNOBSTYLE_NONE";
const char* const gradientNone = "ID_RESSTR_LISTS_GRADIENT_NONE";
const char* const gradientTopToBottom = "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPTOBOTTOMANDBLACKRADIAL";
const char* const gradientRightToLeft = "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARRIGHTTOLEFTANDBLACKRADIAL";
// The controller type for which layoutTrack() leaves no room for the knob at the track's ends.
constexpr int touchPanel = 2;

// The numbers are used throughout: 0 runs from left to right, 1 from right to left, 2 from bottom
// to top. An unknown id gives `fallback`, so a bad property value leaves the direction as it was.
int directionOf(const std::string& id, int fallback)
{
    if (id == "ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES")
        return 0;
    if (id == "ID_RESSTR_LISTS_DIRECTION_NEGATIVENINETYDEGREES")
        return 1;
    if (id == "ID_RESSTR_LISTS_DIRECTION_ZERODEGREES")
        return 2;
    return fallback;
}

// Keys the slider does not apply itself: the touch-panel bound mirrors.
bool isAppliedApart(DictionaryType::Key key)
{
    return key == WIDGET_CONTROL_UPPERBOUNDVALUE_2 || key == WIDGET_CONTROL_LOWERBOUNDVALUE_2;
}

// The position of a bound text in the display texts, the unit cut off.
int boundIndex(const std::vector<std::string>& texts, std::string text, const std::string& unit, int from)
{
    if (!unit.empty()) {
        // Everything from the unit's first occurrence on is cut: "-10dB" with the unit "dB" is
        // looked up as "-10".
        const auto at = text.find(unit);
        if (at != std::string::npos)
            text.erase(at);
    }
    // The start is held to the list's size so that the iterator never passes the end. The result
    // counts from the start of the whole list, not from `from`.
    const auto found = std::find(texts.begin() + std::min<std::size_t>(from, texts.size()), texts.end(), text);
    return found == texts.end() ? -1 : static_cast<int>(found - texts.begin());
}

} // namespace

// Background and border both draw through m_surface, whose callbacks ask slitPath() and slitRect()
// anew, so they shape the slit and not the whole widget, and follow the track when it changes. The
// captions likewise ask for their rectangle and text through callbacks into this object.
Slider::Slider(const DictionaryType& properties, bool operate)
    : WidgetBase(this, properties, operate)
    , m_margin(Common::centimetersToPixels(0.12, Common::currentDisplaySizeText(), Common::currentAspectRatioText()))
    , m_direction(directionOf(anyCastStringOrEmpty(properties.get(WIDGET_APPEARANCE_DIRECTION)), 2))
    , m_surface(*this, [this](bool inset) { return slitPath(inset); }, [this] { return slitRect(); })
    , m_captions(std::make_unique<WidgetCaptions>(
          *this, [this] { return captionRect(); }, [this] { return valueText(); }))
    , m_background(std::make_unique<PainterBackground>(&m_surface))
    , m_border(std::make_unique<PainterBorder>(&m_surface))
    , m_label(std::make_unique<PainterLabel>(m_captions.get()))
    , m_valueLabel(std::make_unique<PainterValueLabel>(m_captions.get()))
{
    m_surface.setColorSource([this] { return colorValue(WIDGET_APPEARANCE_OFFCOLOR); });
    m_surface.setWithoutImage();
    setFlag(QGraphicsItem::ItemIsFocusable);
    const PanelLink& link = PanelLink::current();
    m_touchPanelController = link.controllerType(link.currentPanelAndPage().first) == touchPanel;
    applyInitialProperties(properties, isAppliedApart);
    // Comes after the properties are applied, because the starting place depends on the range or,
    // without one, on the track's length.
    resetKnobPosition();
}

Slider::~Slider()
{
    // The labels were given a plain pointer to m_captions, so they go first, while m_captions
    // still stands; members are destroyed only after this body.
    m_valueLabel.reset();
    m_label.reset();
    m_control.reset();
}

// The table is rebuilt before the bounds are applied because selectRange() looks the bound texts
// up in it. The knob's index is left as it is.
void Slider::takeControl(WidgetControlPtr control)
{
    m_control = std::move(control);
    rebuildValueTable();
    applyBounds();
}

void Slider::rebuildValueTable()
{
    // All that depends on the parameter is emptied first, so the early return below leaves no
    // marks, unit or range of a former parameter behind.
    m_table = ValueTable::none();
    m_rangeValues.clear();
    m_rangeFirst = 0;
    m_unit.clear();
    m_majorMarks.clear();
    m_middleMarks.clear();
    m_minorMarks.clear();
    const ValueTableLink& link = ValueTableLink::current();
    const int deviceId = intValue(WIDGET_CONTROL_DEVICEID);
    // A device parameter comes first, then the preview sample; with neither, both names are empty
    // and the slider has no table.
    if (deviceId != 0 && hasProperty(WIDGET_CONTROL_PARAMETERADDRESS)) {
        m_modelName = DeviceLink::current().deviceModelText(static_cast<std::uint32_t>(deviceId));
        m_parameterKey = textValue(WIDGET_CONTROL_PARAMETERID);
    } else if (hasProperty(WidgetKey::PreviewSample)) {
        std::tie(m_modelName, m_parameterKey) = link.widgetPreviewValue("ID_RESSTR_WIDGETTYPE_SLIDER");
        if (!m_parameterKey.empty()) {
            // The sample brings its own bounds, the table's full span, since selectRange() gives
            // an empty range when either bound is absent.
            setProperty(WIDGET_CONTROL_UPPERBOUNDVALUE, 0, link.maximumValue(m_modelName, m_parameterKey));
            setProperty(WIDGET_CONTROL_LOWERBOUNDVALUE, 0, link.minimumValue(m_modelName, m_parameterKey));
        }
    } else {
        m_modelName.clear();
        m_parameterKey.clear();
    }
    if (m_modelName.empty() || m_parameterKey.empty())
        return;
    m_table = ValueTable::ofParameter(link, m_modelName, m_parameterKey);
    // The whole table stands as the range just until the caller runs applyBounds(), which replaces
    // it with the part between the bounds.
    m_rangeValues = m_table->values();
    m_unit = link.inputUnit(m_modelName, m_parameterKey);
    // Marks of table positions the table lacks are left out.
    const auto marks = [&](const std::string& level) {
        std::map<int, std::string> kept;
        for (const auto& [position, text] : link.scaleMap(m_modelName, m_parameterKey, level)) {
            // positionToValue() and paintScale() index the table's values with these positions
            // without checking them again, so this test is what keeps them inside the table.
            if (position >= 0 && static_cast<std::size_t>(position) < m_table->size())
                kept.emplace(position, text);
        }
        return kept;
    };
    // The three levels are kept apart because positionToValue() prefers them in this order and the
    // scale painter takes them separately.
    m_majorMarks = marks("a");
    m_middleMarks = marks("b");
    m_minorMarks = marks("c");
}

// Whether the range runs one way is found once, here (the value table is
// only ever rebuilt right before), for the look-up of every device value.
void Slider::applyBounds()
{
    // Must come before the test below, which looks at the range just selected.
    selectRange();
    m_rangeMonotonic = runsOneWay(m_rangeValues);
}

// Fills m_rangeValues with the table values from the lower to the upper bound, both included.
// Whenever a bound is absent or its text is not in the table, the range stays empty and the slider
// works in pixel distances.
void Slider::selectRange()
{
    m_rangeValues.clear();
    m_rangeFirst = 0;
    if (m_table->empty() || m_table->texts().empty() || (m_modelName.empty() && m_parameterKey.empty()) ||
        !hasProperty(WIDGET_CONTROL_UPPERBOUNDVALUE) || !hasProperty(WIDGET_CONTROL_LOWERBOUNDVALUE))
        return;
    const std::string unit = ValueTableLink::current().inputUnit(m_modelName, m_parameterKey);
    const std::vector<std::string>& texts = m_table->texts();
    const int lower = boundIndex(texts, textValue(WIDGET_CONTROL_LOWERBOUNDVALUE), unit, 0);
    if (lower < 0)
        return;
    // The search begins at the lower bound, so a text that also occurs earlier in the table cannot
    // be taken for the upper one. An upper bound found only before the lower gives no range.
    const int upper = boundIndex(texts, textValue(WIDGET_CONTROL_UPPERBOUNDVALUE), unit, lower);
    if (upper < 0)
        return;
    const auto first = static_cast<std::size_t>(std::min(lower, upper));
    // The indices were found among the texts but are used on the values, so the last one is held
    // to the number of values. If even the first lies beyond that, the range stays empty.
    const auto last = std::min(static_cast<std::size_t>(std::max(lower, upper)), m_table->size() - 1);
    if (first <= last) {
        m_rangeValues.assign(m_table->values().begin() + first, m_table->values().begin() + last + 1);
        // Remembered so that rangeIndexOf() can search the table within the range alone.
        m_rangeFirst = first;
    }
}

// An operating slider starts at the first entry until a device value arrives; one being edited
// shows its knob near the middle. Without a range the middle is half the track in pixels. With
// one, 5 entries give index 2, 6 also give 2, and 2 give 1.
void Slider::resetKnobPosition()
{
    if (m_operating) {
        m_currentIndex = 0;
        return;
    }
    const auto count = static_cast<int>(m_rangeValues.size());
    if (count == 0)
        m_currentIndex = trackLength() / 2;
    else
        m_currentIndex = count <= 2 ? count - 1 : (count - 1) / 2;
}

int Slider::alongExtent() const
{
    return m_direction == 2 ? widgetHeight() : widgetWidth();
}

// Works out where the knob's centre may travel along the widget and where the slit lies across it.
// Everything that draws or hits the knob reads this result, so it has to run again when size,
// direction, knob width or slit width changes.
void Slider::layoutTrack()
{
    Track t;
    const int along = alongExtent();
    const int across = m_direction == 2 ? widgetWidth() : widgetHeight();
    t.knobWidth = intValue(WIDGET_APPEARANCE_SLIDER_KNOBWIDTH);
    // For this controller type the knob takes no room in the layout, so the track runs from margin
    // to margin. t.knobWidth keeps the real width for drawing.
    const int knob = m_touchPanelController ? 0 : t.knobWidth;
    t.slitWidth = intValue(WIDGET_APPEARANCE_SLIDER_SLITWIDTH);
    // When the knob is wider than both margins together, half of it is kept free at each end so
    // that it stays inside the widget. With an extent of 200, a margin of 5 and a knob of 20, the
    // track runs from 10 to 190 with a length of 180; a knob of 8 gives 5 to 195.
    if (2 * m_margin < knob) {
        t.start = knob / 2;
        t.end = along - knob / 2;
        t.length = along - knob;
    } else {
        t.start = m_margin;
        t.end = along - m_margin;
        t.length = along - 2 * m_margin;
    }
    // A widget shorter than its knob would give a negative length; zero is what positionToValue()
    // tests for before it divides.
    t.length = std::max(t.length, 0);
    t.slitOffset = std::max(0, (across - t.slitWidth) / 2);
    m_track = t;
}

int Slider::trackLength() const
{
    return track().length;
}

QRectF Slider::slitRect() const
{
    const Track& t = track();
    if (m_direction == 2)
        return QRectF(t.slitOffset, t.start, t.slitWidth, t.length);
    return QRectF(t.start, t.slitOffset, t.length, t.slitWidth);
}

QPainterPath Slider::slitPath(bool inset) const
{
    // Half the slit's width makes its ends round; the division is whole, so a slit of 9 gets a
    // radius of 4.
    const int radius = boolValue(WIDGET_APPEARANCE_ROUNDEDCORNERS) ? track().slitWidth / 2 : 0;
    return Common::shapePath(std::string(), slitRect(), radius, inset, QString());
}

// The distance of a value from the track's end, not its start: the first entry gives the whole
// length, the last gives 0, and -1 means the value is not in the range. With a length of 180 and 5
// entries, index 1 gives 45 * 3 = 135.
int Slider::valueToPosition(int value) const
{
    const int length = trackLength();
    if (m_rangeValues.empty())
        return length - value;
    const int index = rangeIndexOf(value);
    if (index < 0)
        return -1;
    const auto count = static_cast<int>(m_rangeValues.size());
    // A single entry stands at the track's end; the formula below would divide by zero.
    if (count == 1)
        return 0;
    // The added half and the floor round to the nearest pixel.
    const double exact = double(length) / (count - 1) * (count - 1 - index) + 0.5;
    return static_cast<int>(std::floor(static_cast<float>(exact)));
}

// The first position of a value in the range, or -1.
int Slider::rangeIndexOf(int value) const
{
    return m_table->indexWithin(value, m_rangeFirst, m_rangeValues.size());
}

int Slider::valueToIndex(int value) const
{
    // When the look-up yields nothing, the first entry is used.
    return nearestValueIndex(value, m_rangeValues, m_rangeMonotonic).value_or(0);
}

// The way back from a distance to a value, counted here from the track's start. Without a range
// the distance itself is the value.
int Slider::positionToValue(int distance) const
{
    if (m_rangeValues.empty())
        return distance;
    const int length = trackLength();
    const auto count = static_cast<int>(m_rangeValues.size());
    // A track without length has only its first position.
    if (length <= 0 || count == 1)
        return m_rangeValues.front();
    const double f = double(distance) * (count - 1) / length;
    // How many whole steps fall on one pixel. It is 0 while there are fewer steps than pixels, and
    // then a mark wins only when it is hit exactly.
    const int radius = static_cast<int>(std::floor(static_cast<float>(count - 1) / static_cast<float>(length)));
    // When several entries share a pixel, a marked one nearby is preferred, so that the pointer
    // can reach the scale's round values. With 1001 entries on 200 pixels the radius is 5:
    // distance 100 gives f = 500, and a major mark at step 497 is chosen over 500. Major marks are
    // tried before middle and minor ones.
    for (const auto* marks : {&m_majorMarks, &m_middleMarks, &m_minorMarks}) {
        for (const auto& mark : *marks) {
            const int step = rangeIndexOf(m_table->values()[std::size_t(mark.first)]);
            if (step >= 0 && f - radius <= step && step <= f + radius)
                return m_rangeValues[std::size_t(step)];
        }
    }
    // With no mark near, the closest step is taken, held to the range for distances beyond the
    // track.
    const int nearest = std::clamp(static_cast<int>(std::floor(f + 0.5)), 0, count - 1);
    return m_rangeValues[std::size_t(nearest)];
}

// The knob's centre along the direction of travel, counted from the side where the values begin.
// On a track from 10 to 190 with 5 entries, index 1 lies 135 from the end, so the position is 55.
// The index is clamped because the range may have become shorter since it was set.
int Slider::knobPosition() const
{
    const Track& t = track();
    const int fromEnd = m_rangeValues.empty()
                            ? t.length - m_currentIndex
                            : valueToPosition(m_rangeValues[std::size_t(std::clamp<int>(
                                  m_currentIndex, 0, static_cast<int>(m_rangeValues.size()) - 1))]);
    return std::abs(t.end - fromEnd);
}

// Turns the position into item coordinates. In a widget 200 wide, position 55 is x = 55 for
// direction 0 and x = 145 for direction 1; direction 2 counts up from the bottom edge.
QPointF Slider::knobCentre(int position) const
{
    const Track& t = track();
    const double across = t.slitOffset + t.slitWidth / 2;
    if (m_direction == 0)
        return {double(position), across};
    if (m_direction == 1)
        return {double(widgetWidth() - position), across};
    return {across, double(widgetHeight() - position)};
}

// The full renewal after a property or size change: all three cached layers are dropped and drawn
// again. Device values go through showValue() instead, which keeps the layers. Nothing happens
// until the widget is initialised.
void Slider::refresh()
{
    if (!m_initialised)
        return;
    m_background->update();
    m_border->update();
    m_staticLayer.invalidate();
    m_litLayer.invalidate();
    m_knobLayer.invalidate();
    m_label->update();
    m_valueLabel->update();
    updateStatusIndicatorPosition();
    // The font and the labels are renewed before updatePaintedRect(), which measures the scale
    // texts with this font and includes the labels' rectangles.
    m_scaleFont = Common::fontFromString(Common::toQString(textValue(WIDGET_SCALE_VALUEFONTDESCRIPTION)));
    updatePaintedRect();
    update();
}

// A device value moved the knob: only the knob, the lit part and the value
// text change, and only the stretch of the track between where the knob was
// painted and where it stands now, and the value text (where it was and
// where it is now), are repainted.
void Slider::showValue()
{
    if (!m_initialised)
        return;
    // Taken before the text changes, because the area of the old text must be repainted too, even
    // if the new one is shorter or hidden.
    QRectF changed = m_valueLabel->label().isVisible() ? m_valueLabel->label().rect() : QRectF();
    m_valueLabel->updateText();
    if (m_valueLabel->label().isVisible())
        changed |= m_valueLabel->label().rect();
    if (!m_paintedKnob) {
        update();
        return;
    }
    // Measured from where the knob was last painted, not from the last value: several values may
    // arrive between two paints, and the old picture of the knob is still at the painted place.
    update(changed | knobWay(*m_paintedKnob, knobPosition()));
}

// The knob's squares at two positions, with a pixel for the knob's
// antialiased edge, and the slit between them (it may be wider than the
// knob), with a pixel for its edge: the lit part changes nowhere else, and
// the scale beside the track is not repainted.
QRectF Slider::knobWay(int from, int to) const
{
    // For a knob of 20 the radius is 11 and the square is 23 wide.
    const double radius = track().knobWidth / 2 + 1;
    const QRectF knob(-radius, -radius, 2 * radius + 1, 2 * radius + 1);
    const QRectF ends = knob.translated(knobCentre(from)) | knob.translated(knobCentre(to));
    const QRectF slit = slitRect().adjusted(-1, -1, 1, 1);
    // The slit's full width is joined with the stretch between the two knob squares, along the
    // direction of travel.
    if (m_direction == 2)
        return ends | QRectF(slit.left(), ends.top(), slit.width(), ends.height());
    return ends | QRectF(ends.left(), slit.top(), ends.width(), slit.height());
}

// The press area of the knob where it now stands: the drawn disc, or the
// picture's square. Made when a press asks, not for every value.
QPainterPath Slider::knobPath() const
{
    const QPointF centre = knobCentre(knobPosition());
    const double radius = intValue(WIDGET_APPEARANCE_SLIDER_KNOBWIDTH) / 2;
    const std::string style = textValue(WIDGET_APPEARANCE_SLIDER_KNOBSTYLE);
    QPainterPath path;
    // Without a knob the path is empty; mousePressEvent() then takes the whole slit as the press
    // area.
    if (style == knobNone)
        return path;
    if (style.find("ID_RESSTR_LISTS_KNOBSTYLE_TYPE") == 0 || hasKnobImage())
        path.addRect(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
    else
        path.addEllipse(centre, radius, radius);
    return path;
}

// Reads the list of the assigned device parameter from the properties, without the preview sample
// that rebuildValueTable() accepts. `texts` and `unit` are meant to be read only when it returns
// true, which also promises at least one text.
bool Slider::boundList(std::vector<std::string>& texts, std::string& unit) const
{
    const int deviceId = intValue(WIDGET_CONTROL_DEVICEID);
    if (deviceId == 0 || !hasProperty(WIDGET_CONTROL_PARAMETERADDRESS))
        return false;
    const ValueTableLink& link = ValueTableLink::current();
    const std::string model = DeviceLink::current().deviceModelText(static_cast<std::uint32_t>(deviceId));
    const std::string parameter = textValue(WIDGET_CONTROL_PARAMETERID);
    if (model.empty() || parameter.empty())
        return false;
    texts = link.physicalValues(model, parameter);
    unit = link.inputUnit(model, parameter);
    return !texts.empty();
}

std::string Slider::percentToBoundText(int percent) const
{
    std::vector<std::string> texts;
    std::string unit;
    if (percent < 0 || percent > 100 || !boundList(texts, unit))
        return std::string();
    const float last = static_cast<float>(texts.size()) - 1.0f;
    // Rounded up to the next entry: of 5 texts, 30 percent is 4 * 0.3 = 1.2 and gives the text at
    // index 2. The minimum below holds the index to the last entry.
    const auto at = static_cast<std::size_t>(std::ceil(last * static_cast<float>(percent) / 100.0f));
    return texts[std::min(at, texts.size() - 1)] + unit;
}

int Slider::boundTextToPercent(const std::string& text, bool upper) const
{
    // An upper bound that cannot be placed counts as 100 percent, a lower one as 0, so an unknown
    // text leaves that side fully open.
    const int end = upper ? 100 : 0;
    std::vector<std::string> texts;
    std::string unit;
    if (!boundList(texts, unit))
        return end;
    const int at = boundIndex(texts, text, unit, 0);
    // A one-entry list has no span: its only entry is both ends.
    if (at < 0 || texts.size() == 1)
        return end;
    // Rounded down, which pairs with the rounding up in percentToBoundText(): of 7 texts, index 2
    // gives 200 / 6 = 33, and 33 percent gives 1.98, which leads back to index 2.
    return static_cast<int>(static_cast<unsigned>(at) * 100u / static_cast<unsigned>(texts.size() - 1));
}

// Each bound is stored twice, as a text and as a percentage. A change to either form rewrites the
// other, and a bound that would cross the opposite one takes it along, so the two meet instead of
// swapping. It runs only while the slider is being edited.
void Slider::keepBoundsInStep(Key key, const boost::any& value)
{
    const bool upper = key == WIDGET_CONTROL_UPPERBOUNDVALUE || key == WIDGET_CONTROL_UPPERBOUNDVALUE_2;
    const Key text = upper ? WIDGET_CONTROL_UPPERBOUNDVALUE : WIDGET_CONTROL_LOWERBOUNDVALUE;
    const Key percent = upper ? WIDGET_CONTROL_UPPERBOUNDVALUE_2 : WIDGET_CONTROL_LOWERBOUNDVALUE_2;
    const Key otherText = upper ? WIDGET_CONTROL_LOWERBOUNDVALUE : WIDGET_CONTROL_UPPERBOUNDVALUE;
    const Key otherPercent = upper ? WIDGET_CONTROL_LOWERBOUNDVALUE_2 : WIDGET_CONTROL_UPPERBOUNDVALUE_2;
    if (key == text) {
        const std::string changed = anyCastStringOrEmpty(value);
        const int mirror = boundTextToPercent(changed, upper);
        setProperty(percent, 0, mirror);
        std::vector<std::string> texts;
        std::string unit;
        if (hasProperty(otherText) && boundList(texts, unit)) {
            const int at = boundIndex(texts, changed, unit, 0);
            const int other = boundIndex(texts, textValue(otherText), unit, 0);
            // If the upper bound is set to index 2 while the lower stands at 4, the lower is set
            // to 2 as well, in both its forms.
            if (at >= 0 && (upper ? at < other : at > other)) {
                setProperty(otherText, 0, changed);
                setProperty(otherPercent, 0, mirror);
            }
        }
    } else {
        const int changed = anyCastIntOrZero(value);
        const std::string mirror = percentToBoundText(changed);
        setProperty(text, 0, mirror);
        if (hasProperty(otherPercent)) {
            const int other = intValue(otherPercent);
            // The same rule in percentages: an upper bound set to 30 brings a lower one of 50 down
            // to 30.
            if (upper ? other > changed : other < changed) {
                setProperty(otherPercent, 0, changed);
                setProperty(otherText, 0, mirror);
            }
        }
    }
    // The knob is placed after the new range is known, since its middle entry depends on the
    // number of entries.
    applyBounds();
    resetKnobPosition();
}

bool Slider::hasKnobImage() const
{
    const ImageTypeIDPair image =
        ImageTypeIDPair::fromPair(anyCastStringIntPairOrEmpty(storedValue(WIDGET_APPEARANCE_SLIDER_KNOBIMAGE)));
    // Compared with a default pair: an image counts as chosen as soon as its type or its id
    // differs.
    const ImageTypeIDPair none;
    return image.type != none.type || image.id != none.id;
}

// Stores the property first, then renews what depends on it: direction, track, knob index and
// bounds, and last the drawing by refresh(). A device value on an operating slider leaves early
// and repaints only what it moves.
void Slider::propertyChanged(Key key, int index, const boost::any& value)
{
    if (key == WIDGET_PARAMETERASSIGNMENT) {
        // The assignment has to be in the properties before the table is rebuilt from them, and
        // the percentages below need the new parameter's list of texts.
        assignParameter(index, anyCastDictionaryOrEmpty(value));
        rebuildValueTable();
        applyBounds();
        resetKnobPosition();
        if (!m_operating && hasProperty(WIDGET_CONTROL_UPPERBOUNDVALUE) && hasProperty(WIDGET_CONTROL_UPPERBOUNDVALUE_2))
            setProperty(WIDGET_CONTROL_UPPERBOUNDVALUE_2, index,
                        boundTextToPercent(textValue(WIDGET_CONTROL_UPPERBOUNDVALUE), true));
        if (!m_operating && hasProperty(WIDGET_CONTROL_LOWERBOUNDVALUE) && hasProperty(WIDGET_CONTROL_LOWERBOUNDVALUE_2))
            setProperty(WIDGET_CONTROL_LOWERBOUNDVALUE_2, index,
                        boundTextToPercent(textValue(WIDGET_CONTROL_LOWERBOUNDVALUE), false));
    } else if (key == WIDGET_APPEARANCE_GRADIENTSTYLE) {
        const std::string style = anyCastStringOrEmpty(value);
        // An unknown gradient is stored as none, so drawLitSlit() has just the three known styles
        // to tell apart.
        const bool known = style == gradientNone || style == gradientTopToBottom || style == gradientRightToLeft;
        setProperty(key, index, known ? style : std::string(gradientNone));
    } else {
        setProperty(key, index, value);
    }
    // Set before layoutTrack(), which takes the lengths along and across the widget from it.
    if (key == WIDGET_APPEARANCE_DIRECTION)
        m_direction = directionOf(anyCastStringOrEmpty(value), m_direction);
    // A device value changes no property the track is worked out from.
    if (key != WidgetKey::Value)
        layoutTrack();
    if (key == WIDGET_APPEARANCE_DIRECTION) {
        // Follows layoutTrack() because without a range the knob's middle is taken from the new
        // track length.
        resetKnobPosition();
    } else if (key == WIDGET_APPEARANCE_SLIDER_KNOBWIDTH || key == WIDGET_APPEARANCE_SLIDER_SLITWIDTH) {
        resetKnobPosition();
    } else if (key == WIDGET_GENERAL_VISIBLE && m_operating) {
        // While the slider is being edited the property is stored but the item is not hidden by it
        // here.
        setVisible(anyCastBoolOrFalse(value));
    } else if (!m_operating
               && (key == WIDGET_CONTROL_UPPERBOUNDVALUE || key == WIDGET_CONTROL_LOWERBOUNDVALUE
                   || key == WIDGET_CONTROL_UPPERBOUNDVALUE_2 || key == WIDGET_CONTROL_LOWERBOUNDVALUE_2)) {
        keepBoundsInStep(key, value);
    }
    if (key == WidgetKey::Value && m_operating) {
        // The device's value: the knob moves to the nearest range entry.
        if (m_rangeValues.empty())
            return;
        const int index = valueToIndex(anyCastIntOrZero(value));
        // A value from the device ends the waiting time after a send, so the next move of a drag
        // may send at once.
        m_lastSendTime.reset();
        // The value already shown (the knob painted where it stands): nothing
        // to repaint.
        if (index == m_currentIndex && m_paintedKnob == knobPosition())
            return;
        m_currentIndex = index;
        showValue();
        return;
    }
    refresh();
}

void Slider::resizeContent(const QRect&)
{
    // The track comes first, as the knob's middle may be half of its new length.
    layoutTrack();
    resetKnobPosition();
}

void Slider::geometryChanged(bool sizeChanged)
{
    if (sizeChanged)
        refresh();
}

QSize Slider::minimumSize() const
{
    const int knob = intValue(WIDGET_APPEARANCE_SLIDER_KNOBWIDTH);
    const int slit = intValue(WIDGET_APPEARANCE_SLIDER_SLITWIDTH);
    // Along the track there must be room for the knob or both margins, across it for the slit with
    // a margin on each side, and never less than 8. A margin of 5, a knob of 20 and a slit of 14
    // give 20 along and 24 across.
    const int along = std::max({knob, 8, 2 * m_margin});
    const int across = std::max({2 * m_margin + slit, knob, 8});
    return m_direction == 2 ? QSize(across, along) : QSize(along, across);
}

bool Slider::isNonTouchParameterWidget() const
{
    return Common::isNonTouchParameterWidget(textValue(WIDGET_GENERAL_TYPE));
}

// The widget, its captions, its status icon and the band its scale texts
// may take on every side.
void Slider::updatePaintedRect()
{
    const double scale = scaleTextExtent();
    QRectF painted = widgetRect().adjusted(-scale, -scale, scale, scale);
    // Kept without the captions, which are passed on separately below: this is the area of the
    // static layer in paint().
    m_layerRect = painted;
    setPaintedRect(painted, {&m_label->label(), &m_valueLabel->label()});
}

double Slider::scaleTextExtent() const
{
    // Minor marks are not passed, so only major and middle ones widen the band around the widget.
    return ScalePainter(*this, m_scaleFont).textExtent(m_majorMarks, m_middleMarks);
}

QRect Slider::captionRect() const
{
    // Widened by the border on every side: a border of 2 around 200 by 40 gives a rectangle from
    // -2, -2 of 204 by 44.
    const int e = WidgetSurfaceDelegate::effectiveBorderWidth(*this);
    return {-e, -e, widgetWidth() + 2 * e, widgetHeight() + 2 * e};
}

// Records the value as sent and forgets the waiting one, so that a release does not send it a
// second time. The knob is not moved here.
void Slider::send(int value)
{
    if (m_control)
        m_control->setValue(value);
    m_lastSentValue = value;
    m_pendingValue.reset();
}

// The distance from the track's start that the pointer asks for, less the offset at which the knob
// was grabbed. It may be negative or longer than the track; mouseMoveEvent() clamps it and needs
// to know that it was outside.
int Slider::pointerDistance(const QPointF& point) const
{
    const Track& t = track();
    const int offset = m_grabOffset.value_or(0);
    if (m_direction == 0)
        return (int(point.x()) - t.start) - offset;
    if (m_direction == 1)
        return offset + (t.end - int(point.x()));
    return offset + (t.end - int(point.y()));
}

// Begins a drag when the knob, or the slit of a slider without one, is hit with the left button
// alone. A press neither moves the knob nor sends anything: it just notes m_grabOffset, which the
// move and release handlers take as the sign of a running drag.
void Slider::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_operating) {
        event->ignore();
        return;
    }
    if (event->buttons() != Qt::LeftButton || !hasProperty(WIDGET_APPEARANCE_SLIDER_KNOBSTYLE))
        return;
    const bool slitIsKnob = textValue(WIDGET_APPEARANCE_SLIDER_KNOBSTYLE) == knobNone;
    const QPointF point = event->pos();
    if (!(slitIsKnob ? slitRect().contains(point) : knobPath().contains(point)))
        return;
    const Track& t = track();
    // Without a range m_currentIndex already is the distance from the start.
    const int fromStart = m_rangeValues.empty() ? m_currentIndex : knobPosition() - t.start;
    // The offset keeps the knob from jumping to the pointer. With the knob at 55 and a press at x
    // = 58 it is 3, so a move to x = 68 on a track starting at 10 asks for distance 55, ten more
    // than before.
    if (m_direction == 0)
        m_grabOffset = int(point.x()) - fromStart - t.start;
    else if (m_direction == 1)
        m_grabOffset = int(point.x()) - std::abs(fromStart - t.end);
    else
        m_grabOffset = int(point.y()) - std::abs(fromStart - t.end);
    // Emptied for each drag, so that a value sent in an earlier one does not hold back the release
    // of this one.
    m_lastSentValue.reset();
    m_pendingValue.reset();
}

void Slider::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_operating) {
        event->ignore();
        return;
    }
    if (!m_grabOffset)
        return;
    const Clock::time_point now = m_now();
    const Track& t = track();
    const int g = pointerDistance(event->pos());
    const bool outside = g < 0 || g > t.length;
    const int h = std::clamp(g, 0, t.length);
    // With no values to send, the knob follows the pointer directly.
    if (m_rangeValues.empty()) {
        m_currentIndex = h;
        refresh();
        return;
    }
    const int wanted = positionToValue(h);
    // A drag produces many moves; at most one value is sent per interval unless the device answers
    // sooner and clears m_lastSendTime.
    if (m_lastSendTime && now - *m_lastSendTime <= std::chrono::milliseconds(sendIntervalMs)) {
        // Too soon: remember where the pointer is; the release sends it.
        m_pendingValue = wanted;
        return;
    }
    m_lastSendTime.reset();
    // Where the knob stands now, as a distance from the start, to compare with the pointer's.
    const int shown = t.length - valueToPosition(m_rangeValues[std::size_t(m_currentIndex)]);
    if (outside || h != shown) {
        // Several pixels can stand for one value, so a value is sent inside the track only if it
        // differs from the one shown. Beyond the ends the end value is sent even when it is
        // already shown.
        if (outside || positionToValue(shown) != wanted) {
            m_lastSendTime = now;
            send(wanted);
        }
    }
}

void Slider::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_operating) {
        event->ignore();
        return;
    }
    // Sends the last place of a pointer that stopped during the waiting time, unless that value
    // has already gone out in this drag.
    if (m_grabOffset && m_pendingValue && m_pendingValue != m_lastSentValue)
        send(*m_pendingValue);
    m_grabOffset.reset();
    m_pendingValue.reset();
}

void Slider::keyPressEvent(QKeyEvent* event)
{
    if (!m_operating) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        step(1);
        break;
    case Qt::Key_Minus:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        step(-1);
        break;
    default:
        event->ignore();
    }
}

void Slider::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    if (!m_operating) {
        event->ignore();
        return;
    }
    // One step for each event, however far the wheel turned.
    step(event->delta() / 8 < 0 ? -1 : 1);
}

// With a range the neighbouring value is only sent, and m_currentIndex waits for the device's
// value; at either end the end value is sent again. Without a range the knob moves by one pixel.
void Slider::step(int by)
{
    if (m_rangeValues.empty()) {
        m_currentIndex = std::clamp(m_currentIndex + by, 0, trackLength());
        refresh();
        return;
    }
    const int index = std::clamp(m_currentIndex + by, 0, static_cast<int>(m_rangeValues.size()) - 1);
    if (m_control)
        m_control->setValue(m_rangeValues[std::size_t(index)]);
}

void Slider::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const int position = knobPosition();
    // Remembered for showValue(), which repaints from here, and for propertyChanged(), which skips
    // a value whose knob is already painted in place.
    m_paintedKnob = position;
    painter->setRenderHint(QPainter::Antialiasing);
    // Scale, frame and track change only with the properties: one cached
    // layer under what the value moves.
    // The layer covers the widget with its scale band, never the captions
    // or the status icon, which are drawn apart.
    m_staticLayer.paint(painter, m_layerRect, [this](QPainter& layer) {
        // The scale goes first, so the slit's border and background lie over any marks that reach
        // under them.
        paintScale(&layer);
        m_border->paint(&layer);
        m_background->paint(&layer);
    });
    paintLitPart(painter, position);
    paintKnob(painter, position);
    paintStatusIndicator(painter);
    m_label->paint(painter);
    m_valueLabel->paint(painter);
}

// Lights the side of the slit between its low end and the knob's centre. `lit` may reach past the
// slit, as with direction 0, where it starts at 0 and not at the track's start; the slit itself is
// passed as the layer's area.
void Slider::paintLitPart(QPainter* painter, int position)
{
    const QRectF slit = slitRect();
    QRectF lit;
    if (m_direction == 0)
        lit = QRectF(0, slit.y(), position, slit.height());
    else if (m_direction == 1)
        lit = QRectF(widgetWidth() - position, slit.y(), slit.width(), slit.height());
    else
        lit = QRectF(slit.x(), widgetHeight() - position, slit.width(), slit.height());
    // The whole slit lit is one cached layer; the value shows a part of it.
    m_litLayer.paintPart(painter, slit, lit, [this, slit](QPainter& layer) { drawLitSlit(layer, slit); });
}

void Slider::drawLitSlit(QPainter& painter, const QRectF& slit) const
{
    const double radius = boolValue(WIDGET_APPEARANCE_ROUNDEDCORNERS) ? track().slitWidth / 2 : 0;
    painter.setPen(Qt::NoPen);
    QPainterPath clip;
    clip.addRoundedRect(slit, radius, radius);
    // The clip gives all the fills below the slit's rounded ends.
    painter.setClipPath(clip);
    const QColor on = colorValue(WIDGET_APPEARANCE_ONCOLOR);
    const std::string style = textValue(WIDGET_APPEARANCE_GRADIENTSTYLE);
    if (style == gradientNone) {
        painter.fillRect(slit, on);
        return;
    }
    const QRect whole = slit.toRect();
    QRadialGradient radial(whole.center(), std::max(slit.width(), slit.height()));
    radial.setColorAt(0, on);
    // Half the brightness at the same opacity: 200, 100, 40 becomes 100, 50, 20. The radius is the
    // slit's longer side, so its ends, half that far from the centre, show about the middle of the
    // change.
    radial.setColorAt(1, QColor(on.red() / 2, on.green() / 2, on.blue() / 2, on.alpha()));
    painter.fillRect(slit, radial);
    // A pale shine over the colour, strongest at the right or top edge and gone at half the slit's
    // width or height.
    QLinearGradient gloss = style == gradientRightToLeft
                                ? QLinearGradient(slit.x() + slit.width(), slit.y(), slit.x() + slit.width() * 0.5,
                                                  slit.y())
                                : QLinearGradient(slit.x(), slit.y(), slit.x(), slit.y() + slit.height() * 0.5);
    gloss.setColorAt(0, QColor(230, 230, 230, 178));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(slit, gloss);
}

// The knob looks the same wherever it stands: drawn once around the origin
// into a cached layer, then copied to where the value puts it.
void Slider::paintKnob(QPainter* painter, int position)
{
    const double radius = track().knobWidth / 2;
    const QPointF centre = knobCentre(position);
    // Only the transform moves the knob: it alone is put back afterwards.
    const QTransform world = painter->worldTransform();
    painter->translate(centre);
    // One pixel more than the knob on each side leaves room for its smoothed edge.
    m_knobLayer.paint(painter, QRectF(-radius - 1, -radius - 1, 2 * radius + 3, 2 * radius + 3),
                      [this](QPainter& layer) { drawKnob(layer); });
    painter->setWorldTransform(world);
}

// The knob centred on the origin.
void Slider::drawKnob(QPainter& painter) const
{
    const int knob = intValue(WIDGET_APPEARANCE_SLIDER_KNOBWIDTH);
    const double radius = knob / 2;
    const QPointF centre(0, 0);
    // A chosen image takes precedence over the knob style.
    if (hasKnobImage()) {
        const ImageTypeIDPair image =
            ImageTypeIDPair::fromPair(anyCastStringIntPairOrEmpty(storedValue(WIDGET_APPEARANCE_SLIDER_KNOBIMAGE)));
        // Decoded at the size the knob's layer shows it, in its pixels
        // (drawImageKnob then only places it).
        const int mode = static_cast<int>(Common::aspectRatioModeFromExpansionMode(
            textValue(WIDGET_APPEARANCE_SLIDER_KNOBIMAGEEXPANSIONMODE)));
        const QTransform& world = painter.worldTransform();
        // The lengths of the two unit vectors after the transform, so a turned painter gives the
        // same scale. A knob of 20 at scale 1.5 asks for a picture of 30 pixels a side.
        const double scale = std::max(std::hypot(world.m11(), world.m12()), std::hypot(world.m21(), world.m22()));
        const double pixelsPerUnit = scale > 0 ? scale : 1.0;
        const int side = std::max(1, static_cast<int>(std::lround(knob * pixelsPerUnit)));
        m_knobPicture = QZCFileImagesCacheWithScale::instance().scaledPixmap(
            "ID_RESSTR_LISTS_IMAGETYPE_SETTINGS", image.id, mode, side, side);
        // A picture not yet there gives a null pixmap, for which drawImageKnob() draws nothing;
        // the waiter is registered for its arrival.
        m_knobPicture.whenLanded(m_pictureWaiter);
        drawImageKnob(painter, m_knobPicture ? &m_knobPicture->pixmap() : nullptr,
                      knob > 0 ? double(side) / knob : 1.0);
        return;
    }
    const std::string style = textValue(WIDGET_APPEARANCE_SLIDER_KNOBSTYLE);
    static const std::map<std::string, QString> pictures {
        {"ID_RESSTR_LISTS_KNOBSTYLE_TYPEA", ":/images/widgets/slider_knob_a_v.png"},
        {"ID_RESSTR_LISTS_KNOBSTYLE_TYPEB", ":/images/widgets/slider_knob_b_v.png"},
        {"ID_RESSTR_LISTS_KNOBSTYLE_TYPEC", ":/images/widgets/slider_knob_c_v.png"},
        {"ID_RESSTR_LISTS_KNOBSTYLE_TYPED", ":/images/widgets/slider_knob_d_v.png"}};
    if (const auto picture = pictures.find(style); picture != pictures.end()) {
        drawImageKnob(painter, ResourceImagesCache::instance().pixmap(picture->second));
        return;
    }
    QPainterPath outer;
    outer.addEllipse(centre, radius, radius);
    painter.setPen(Qt::NoPen);
    // A style that matches neither this test nor the next draws nothing.
    if (style == "ID_RESSTR_LISTS_KNOBSTYLE_CIRCLE" || style == "ID_RESSTR_LISTS_KNOBSTYLE_CIRCLEB") {
        painter.setBrush(style == "ID_RESSTR_LISTS_KNOBSTYLE_CIRCLE" ? QColor(75, 75, 75) : QColor(255, 255, 255));
        painter.drawPath(outer);
    } else if (style == "ID_RESSTR_LISTS_KNOBSTYLE_RINGA" || style == "ID_RESSTR_LISTS_KNOBSTYLE_RINGB") {
        const double inner = knob / 4;
        painter.setBrush(colorValue(WIDGET_APPEARANCE_ONCOLOR));
        // One pixel larger than the hole, so no gap shows between the coloured disc and the ring:
        // a knob of 20 has a hole of radius 5 and a disc of radius 6.
        painter.drawEllipse(centre, inner + 1, inner + 1);
        // The ring is the outer circle with the inner one as a hole (the
        // path's odd-even fill): filled directly, with no clip path worked
        // out and rasterised for it.
        QPainterPath ring = outer;
        ring.addEllipse(centre, inner, inner);
        painter.setBrush(style == "ID_RESSTR_LISTS_KNOBSTYLE_RINGA" ? QColor(75, 75, 75) : QColor(255, 255, 255));
        painter.drawPath(ring);
    }
}

// A picture knob in the knob's square around the origin, turned with a
// horizontal slider. `pixelsPerUnit`: the pixmap's pixels per item unit (a
// picture decoded at the size the knob's layer shows it).
void Slider::drawImageKnob(QPainter& painter, const QPixmap* pixmap, double pixelsPerUnit) const
{
    const int knob = intValue(WIDGET_APPEARANCE_SLIDER_KNOBWIDTH);
    if (!pixmap || pixmap->isNull() || knob <= 0)
        return;
    const Qt::AspectRatioMode mode = Common::aspectRatioModeFromExpansionMode(
        textValue(WIDGET_APPEARANCE_SLIDER_KNOBIMAGEEXPANSIONMODE));
    if (pixelsPerUnit != 1.0) {
        // Already fitted at the layer's scale: drawn back into the knob's
        // square in item units, turned by the painter.
        const QSizeF size = QSizeF(pixmap->size()) / pixelsPerUnit;
        const bool turned = m_direction != 2;
        // A quarter turn swaps width and height, and the centring below needs the size as it will
        // be seen: a 20 by 10 picture in a knob of 20 becomes 10 by 20 and moves 5 to the right.
        const QSizeF placed = turned ? size.transposed() : size;
        QPointF corner(-(knob / 2), -(knob / 2));
        if (mode == Qt::KeepAspectRatio)
            corner += QPointF((knob - placed.width()) / 2.0, (knob - placed.height()) / 2.0);
        painter.save();
        // The origin goes to the picture's middle, so that the turn leaves it in place.
        painter.translate(corner + QPointF(placed.width() / 2, placed.height() / 2));
        if (turned)
            painter.rotate(m_direction == 0 ? 90 : -90);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), *pixmap,
                           QRectF(pixmap->rect()));
        painter.restore();
        return;
    }
    // Here one pixel is one unit, so the pixmap itself is scaled and turned, and its size
    // afterwards already is the size seen.
    QPixmap scaled = pixmap->scaled(knob, knob, mode, Qt::SmoothTransformation);
    if (m_direction != 2)
        scaled = scaled.transformed(QTransform().rotate(m_direction == 0 ? 90 : -90));
    QPointF corner(-(knob / 2), -(knob / 2));
    if (mode == Qt::KeepAspectRatio)
        corner += QPointF((knob - scaled.width()) / 2.0, (knob - scaled.height()) / 2.0);
    painter.drawPixmap(corner, scaled);
}

void Slider::paintScale(QPainter* painter) const
{
    const Track& t = track();
    const ScalePainter::Bar bar {m_direction, widgetWidth(),       widgetHeight(),    t.start,
                                 t.end,       t.length,      t.slitOffset, t.slitWidth};
    // Marks of values outside the range are left out.
    const auto placed = [&](const std::map<int, std::string>& marks) {
        ScalePainter::Marks shown;
        for (const auto& [key, text] : marks) {
            // `d` counts from the track's end. On a track from 10 to 190, 135 gives x = 55 for
            // direction 0 and 145 for the others, the same place knobCentre() gives the knob for
            // that value.
            const int d = valueToPosition(m_table->values()[std::size_t(key)]);
            if (d != -1)
                shown.push_back({double(m_direction == 0 ? std::abs(t.end - d) : t.start + d), text});
        }
        return shown;
    };
    ScalePainter(*this, m_scaleFont, &m_pictureWaiter)
        .paint(*painter, bar, placed(m_majorMarks), placed(m_middleMarks), placed(m_minorMarks));
}

QString Slider::valueText() const
{
    if (m_modelName.empty() || m_parameterKey.empty())
        return {};
    const int shown = m_rangeValues.empty()
                          ? trackLength() - m_currentIndex
                          : m_rangeValues[std::size_t(std::clamp<int>(m_currentIndex, 0,
                                                                      static_cast<int>(m_rangeValues.size()) - 1))];
    // The raw value is looked up in the table to find its display text, to which the unit is
    // added.
    const std::string& text = m_table->textAt(m_table->indexOf(shown));
    return Common::toQString(text + m_unit);
}
