/*
 * Draws a round knob with a grip and a value band, and turns drags, keys and the wheel into values
 * for a device parameter. Three scales are converted into each other: the index of a step between
 * the bounds, the position in degrees along the arc, and the angle on screen. With steps, input
 * only sends a value to the control; the index, and so the grip, moves when a value comes in
 * through propertyChanged. Without steps, input moves the index itself. Value table, bounds and
 * base position are worked out in that order, since each needs the one before.
 */
#include "View/Widgets/Dial.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Properties/ColourFunctions.h"
#include "View/Utility/Link/DeviceLink.h"
#include "View/Utility/Link/ValueTableLink.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/KeyStep.h"
#include "View/Widgets/NearestValueIndex.h"
#include "View/Widgets/PainterLabel.h"
#include "View/Widgets/PainterValueLabel.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetCaptions.h"
#include "View/Widgets/WidgetKeys.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

// A position in these lists is the code that layoutForDialType, paintGrip and paintKnob test as a
// plain number, so the order is part of the logic. Moving an entry of gradientStyles, for example,
// would pair its text with another entry of the tables that paintKnob indexes with style - 3 and
// style - 8.
const char* const dialTypes[] = {"ID_RESSTR_LISTS_DIALTYPE_A", "ID_RESSTR_LISTS_DIALTYPE_B",
                                 "ID_RESSTR_LISTS_DIALTYPE_C", "ID_RESSTR_LISTS_DIALTYPE_D"};
const char* const gripShapes[] = {"ID_RESSTR_LISTS_GRIPSHAPE_CIRCLE", "ID_RESSTR_LISTS_GRIPSHAPE_LINE",
                                  "ID_RESSTR_LISTS_GRIPSHAPE_TRIANGLE"};
const char* const borderStyles[] = {"ID_RESSTR_LISTS_BORDERSTYLE_NONE", "ID_RESSTR_LISTS_BORDERSTYLE_SOLID"};
const char* const gradientStyles[] = {
    "ID_RESSTR_LISTS_GRADIENT_NONE",
    "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPTOBOTTOMANDBLACKRADIAL",
    "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARRIGHTTOLEFTANDBLACKRADIAL",
    "ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALCENTER",
    "ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALTOPLEFT",
    "ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALTOPRIGHT",
    "ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALBOTTOMLEFT",
    "ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALBOTTOMRIGHT",
    "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARLEFTTORIGHT",
    "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARRIGHTTOLEFT",
    "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPTOBOTTOM",
    "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARBOTTOMTOTOP",
    "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPLEFTTOBOTTOMRIGHT",
    "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPRIGHTTOBOTTOMLEFT"};

// The position of an id in its list; `field` is left alone for an unknown id.
template <std::size_t N>
void readCode(const char* const (&ids)[N], const boost::any& value, int& field)
{
    const std::string id = anyCastStringOrEmpty(value);
    for (std::size_t i = 0; i < N; ++i)
        if (id == ids[i])
            field = static_cast<int>(i);
}

QColor colorOf(const boost::any& value)
{
    return Common::colorFromDictionary(anyCastDictionaryOrEmpty(value));
}

// floor(x + 0.5) with the products rounded to float before and after, as the
// positions of the steps are defined.
int roundedFloat(double x)
{
    return static_cast<int>(static_cast<float>(std::floor(static_cast<float>(x + 0.5))));
}

} // namespace

// Turns an angle counted clockwise from the top into one counted clockwise from the right, as
// angleOfPoint measures it: 0 becomes 270, 225 becomes 135 and 135 becomes 45. An input of 90
// gives 360, not 0.
int Dial::internalAngle(int propertyAngle)
{
    return propertyAngle <= 90 ? propertyAngle + 270 : propertyAngle - 90;
}

Dial::Dial(const DictionaryType& properties, bool operate)
    : WidgetBase(this, properties, operate)
    , m_clock([] { return std::chrono::steady_clock::now(); })
    , m_captions(std::make_unique<WidgetCaptions>(
          *this, [this] { return captionRect(); }, [this] { return valueLabelText(); }))
    , m_label(std::make_unique<PainterLabel>(m_captions.get()))
    , m_valueLabel(std::make_unique<PainterValueLabel>(m_captions.get()))
{
    // A graphics item gets key events only while it has the focus, and it can take the focus only
    // with this flag; keyPressEvent depends on it.
    setFlag(QGraphicsItem::ItemIsFocusable);
    // The look is read once, key by key; a key the dictionary lacks reads as
    // its type's empty value (an unknown list text leaves the field as it
    // is). An operated dial keeps this look: later look keys are only stored.
    for (const Key key : {WIDGET_APPEARANCE_BORDERCOLOR, WIDGET_APPEARANCE_BORDERWIDTH, WIDGET_APPEARANCE_DIAL_DIALTYPE,
                          WIDGET_APPEARANCE_GRADIENTSTYLE, WIDGET_APPEARANCE_DIAL_STARTANGLE,
                          WIDGET_APPEARANCE_DIAL_ENDANGLE, WIDGET_APPEARANCE_BORDERSTYLE,
                          WIDGET_APPEARANCE_DIAL_KNOBCOLOR, WIDGET_APPEARANCE_DIAL_GRIPSHAPE,
                          WIDGET_APPEARANCE_DIAL_GRIPCOLOR, WIDGET_APPEARANCE_DIAL_GRIPSIZE,
                          WIDGET_APPEARANCE_ONCOLOR, WIDGET_APPEARANCE_OFFCOLOR})
        applyLook(key, properties.get(key));
    applyInitialProperties(properties);
    // Last, because the index depends on the sweep and on whether there are steps.
    resetIndex();
}

Dial::~Dial()
{
    // Both labels were given a plain pointer to the captions object, so they go before it.
    m_valueLabel.reset();
    m_label.reset();
    m_captions.reset();
    m_control.reset();
}

void Dial::prepareForControl()
{
    // The fit scales the radii that the layout has just set, so the two calls keep this order
    // wherever they are used.
    layoutForDialType();
    fitToWidth();
}

void Dial::takeControl(WidgetControlPtr control)
{
    m_control = std::move(control);
    loadValueTables();
    applyBounds();
    updateBasePosition();
}

// Applies a look key; false for any other key.
bool Dial::applyLook(Key key, const boost::any& value)
{
    switch (key) {
    case WIDGET_APPEARANCE_DIAL_DIALTYPE:
        readCode(dialTypes, value, m_dialType);
        break;
    case WIDGET_APPEARANCE_DIAL_GRIPSHAPE:
        readCode(gripShapes, value, m_gripShape);
        break;
    case WIDGET_APPEARANCE_DIAL_GRIPSIZE:
        m_gripSize = anyCastIntOrZero(value);
        break;
    case WIDGET_APPEARANCE_GRADIENTSTYLE:
        readCode(gradientStyles, value, m_gradientStyle);
        break;
    case WIDGET_APPEARANCE_DIAL_STARTANGLE:
        // The sweep is derived from both angles, so a change of either one recomputes it; this
        // also puts the index back to position 0.
        m_startAngle = internalAngle(anyCastIntOrZero(value));
        updateSweep();
        break;
    case WIDGET_APPEARANCE_DIAL_ENDANGLE:
        m_endAngle = internalAngle(anyCastIntOrZero(value));
        updateSweep();
        break;
    case WIDGET_APPEARANCE_BORDERSTYLE:
        readCode(borderStyles, value, m_borderSolid);
        break;
    case WIDGET_APPEARANCE_BORDERCOLOR:
        m_borderColor = colorOf(value);
        break;
    case WIDGET_APPEARANCE_BORDERWIDTH:
        m_borderWidth = anyCastIntOrZero(value);
        break;
    case WIDGET_APPEARANCE_DIAL_KNOBCOLOR:
        m_knobColor = colorOf(value);
        break;
    case WIDGET_APPEARANCE_DIAL_GRIPCOLOR:
        m_gripColor = colorOf(value);
        break;
    case WIDGET_APPEARANCE_ONCOLOR:
        m_bandOnColor = colorOf(value);
        break;
    case WIDGET_APPEARANCE_OFFCOLOR:
        m_bandOffColor = colorOf(value);
        break;
    default:
        // Tells propertyChanged to try the key as a bound or as the base value.
        return false;
    }
    m_staticLayer.invalidate();
    return true;
}

void Dial::propertyChanged(Key key, int index, const boost::any& value)
{
    // A new assignment may lead to another table, so all that is derived from the table is
    // rebuilt, with the index at the end because it depends on the steps.
    if (key == WIDGET_PARAMETERASSIGNMENT) {
        assignParameter(index, anyCastDictionaryOrEmpty(value));
        loadValueTables();
        applyBounds();
        updateBasePosition();
        resetIndex();
    } else {
        setProperty(key, index, value);
    }
    if (!m_operating) {
        // The design view applies the look, the bounds and the base at once;
        // an operated dial only stores them.
        if (applyLook(key, value)) {
            // These three keys enter into the radii and need a new layout; the other look keys
            // change only the angles or the painting.
            if (key == WIDGET_APPEARANCE_DIAL_DIALTYPE || key == WIDGET_APPEARANCE_DIAL_GRIPSHAPE ||
                key == WIDGET_APPEARANCE_DIAL_GRIPSIZE) {
                layoutForDialType();
                fitToWidth();
            }
        } else if (key == WIDGET_CONTROL_UPPERBOUNDVALUE || key == WIDGET_CONTROL_LOWERBOUNDVALUE) {
            applyBoundChange(key);
        } else if (key == WIDGET_CONTROL_BASEVALUE) {
            updateBasePosition();
        }
    } else if (key == WIDGET_GENERAL_VISIBLE) {
        setVisible(anyCastBoolOrFalse(value));
    }
    if (key == WidgetKey::Value && m_operating) {
        // The device's value moves the knob to the nearest step; a value
        // without steps to place it on is ignored.
        if (const auto nearest = nearestStepIndex(anyCastIntOrZero(value))) {
            m_currentIndex = *nearest;
            // A value from the device ends the wait between two sends, so the next move of a drag
            // can be sent at once.
            m_lastSendTime.reset();
            // Before initialisation only the index is kept. The return below skips refresh, so
            // just the value's text and the drawing are renewed.
            if (m_initialised) {
                m_valueLabel->updateText();
                updatePaintedRect();
                update(boundingRect());
            }
        }
        return;
    }
    refresh();
}

// A bound edited in the design view: the bounds never cross.
void Dial::applyBoundChange(Key key)
{
    const Key other = key == WIDGET_CONTROL_UPPERBOUNDVALUE ? WIDGET_CONTROL_LOWERBOUNDVALUE
                                                            : WIDGET_CONTROL_UPPERBOUNDVALUE;
    if (hasProperty(other) && !m_table->texts().empty()) {
        const std::string unit = ValueTableLink::current().inputUnit(m_modelName, m_parameterKey);
        const int changed = indexOfValueText(textValue(key), unit, 0);
        const int kept = indexOfValueText(textValue(other), unit, 0);
        // A crossed pair is closed by moving the other bound onto the edited one. With the lower
        // bound at index 5 and the upper edited to index 3, 3 < 5 holds and the lower bound takes
        // the upper's text, which leaves one step. If either text is not in the table, its index
        // is -1 and the other bound stays as it is.
        const bool crossed =
            key == WIDGET_CONTROL_UPPERBOUNDVALUE ? changed < kept : changed > kept;
        if (changed >= 0 && kept >= 0 && crossed)
            setProperty(other, 0, textValue(key));
    }
    applyBounds();
}

// The arc runs clockwise from start to end and may pass 360. Start 135 and end 45 give 360 - 90 =
// 270; start 270 and end 360 give 90. Equal angles mean the full circle, so they leave no 0 for
// valueAtPosition to divide by.
void Dial::updateSweep()
{
    if (m_startAngle > m_endAngle)
        m_sweep = 360 - (m_startAngle - m_endAngle);
    else if (m_startAngle < m_endAngle)
        m_sweep = m_endAngle - m_startAngle;
    else
        m_sweep = 360;
    resetIndex();
}

// Both cases put the grip at the start of the arc. With steps, index 0 is the first step; without
// them the index counts degrees back from the end, so the whole sweep means position 0.
void Dial::resetIndex()
{
    m_currentIndex = m_steps.empty() ? m_sweep : 0;
}

// The factors are shares of the widget's width. For type 1 at a width of 160 the knob has radius
// 65 and the band radius 75 with width 10, so the band covers 70 to 80: a gap of 5 to the knob,
// and its outer edge on the widget's edge. Type 0 leaves the cap style alone, since its band is
// hidden.
void Dial::layoutForDialType()
{
    const float w = static_cast<float>(widgetWidth());
    m_gripVisible = true;
    switch (m_dialType) {
    case 0:
        m_knobVisible = true;
        m_knobRadius = w * 0.5f;
        m_gripRadius = m_knobRadius - m_gripSize * 0.5;
        m_bandVisible = false;
        m_bandRadius = m_gripRadius;
        m_bandWidth = w * 0.125f;
        break;
    case 1:
        m_knobVisible = true;
        m_knobRadius = w * 0.40625f;
        m_gripRadius = m_knobRadius - m_gripSize * 0.5;
        m_bandVisible = true;
        m_bandRadius = w * 0.46875f;
        m_bandWidth = w * 0.0625f;
        m_bandRoundCap = false;
        break;
    case 2:
        m_knobVisible = true;
        m_knobRadius = w * 0.5f;
        m_gripRadius = w * 0.4f;
        m_bandVisible = true;
        m_bandRadius = w * 0.4f;
        m_bandWidth = w * 0.125f;
        m_bandRoundCap = true;
        break;
    default:
        m_knobVisible = false;
        m_knobRadius = w * 0.5f;
        m_gripRadius = w * 0.4375f;
        m_bandVisible = true;
        m_bandRadius = w * 0.4375f;
        m_bandWidth = w * 0.125f;
        m_bandRoundCap = true;
        break;
    }
    m_staticLayer.invalidate();
}

void Dial::fitToWidth()
{
    const double w = widgetWidth();
    // A widget without width has nothing to fit.
    if (w <= 0)
        return;
    double s = m_layoutWidth != 0 ? w / m_layoutWidth : 1.0;
    // Read afresh from the property, because m_gripSize is scaled in place below for types 2 and
    // 3; scaling the stored result again would change the grip with each fit.
    m_gripSize = intValue(WIDGET_APPEARANCE_DIAL_GRIPSIZE);
    // A circular grip on the band can reach beyond the knob's radius, so the outermost edge is
    // fitted to half the width. With w 100, s 1, a grip radius of 43.75 and a grip size of 20, the
    // grip reaches 53.75; s becomes 50 / 53.75, about 0.93, and the scaled grip reaches 40.7 + 9.3
    // = 50.
    if (m_dialType >= 2 && m_gripShape == 0) {
        const double g = m_gripRadius * s + m_gripSize * 0.5;
        const double f = m_knobRadius * s;
        const double outer = g > f ? g : f;
        if (outer > 0)
            s *= w * 0.5 / outer;
    }
    m_layoutWidth = w;
    m_knobRadius *= s;
    m_bandRadius *= s;
    m_bandWidth *= s;
    // Types 0 and 1 keep the grip at the size of its property and place it so that its outer edge
    // touches the knob's rim; the others scale it with the dial.
    if (m_dialType < 2) {
        m_gripRadius = m_knobRadius - m_gripSize * 0.5;
    } else {
        m_gripSize *= s;
        m_gripRadius *= s;
    }
    m_knobDiameter = 2 * m_knobRadius;
    // One centre serves for x and y, here and in angleOfPoint, so the geometry takes the widget to
    // be square.
    m_centre = w * 0.5;
    m_knobOffset = (w - m_knobDiameter) * 0.5;
    m_staticLayer.invalidate();
}

void Dial::loadValueTables()
{
    // Table and steps are emptied first, so an early return leaves a dial without steps and not
    // one with the previous parameter's values.
    m_table = ValueTable::none();
    setSteps(0, 0);
    const ValueTableLink& link = ValueTableLink::current();
    const int deviceId = intValue(WIDGET_CONTROL_DEVICEID);
    if (deviceId != 0 && hasProperty(WIDGET_CONTROL_PARAMETERADDRESS)) {
        m_modelName = DeviceLink::current().deviceModelText(static_cast<std::uint32_t>(deviceId));
        m_parameterKey = textValue(WIDGET_CONTROL_PARAMETERID);
    } else if (hasProperty(WidgetKey::PreviewSample)) {
        // A preview has no device. The sample parameter supplies its minimum and maximum as bounds
        // and its middle text as the base, texts[5] of 11.
        std::tie(m_modelName, m_parameterKey) = link.widgetPreviewValue("ID_RESSTR_WIDGETTYPE_DIAL");
        if (!m_parameterKey.empty()) {
            setProperty(WIDGET_CONTROL_UPPERBOUNDVALUE, 0, link.maximumValue(m_modelName, m_parameterKey));
            setProperty(WIDGET_CONTROL_LOWERBOUNDVALUE, 0, link.minimumValue(m_modelName, m_parameterKey));
            const auto texts = link.physicalValues(m_modelName, m_parameterKey);
            if (!texts.empty())
                setProperty(WIDGET_CONTROL_BASEVALUE, 0, texts[texts.size() / 2]);
        }
    } else {
        m_modelName.clear();
        m_parameterKey.clear();
    }
    if (m_modelName.empty() || m_parameterKey.empty())
        return;
    m_table = ValueTable::ofParameter(link, m_modelName, m_parameterKey);
    // Takes in the whole table for now; the callers go on with applyBounds, which empties the
    // steps again and keeps those between the bounds.
    setSteps(0, m_table->size());
}

// The steps are the table's entries [first, first + count); whether they
// run one way is found once, here, for the look-up of every device value.
void Dial::setSteps(std::size_t first, std::size_t count)
{
    const std::vector<int>& values = m_table->values();
    // The offset lets positionOfValue search the table in the same range that m_steps is copied
    // from. first + count must not exceed the number of values.
    m_stepsFirst = first;
    m_steps.assign(values.begin() + std::ptrdiff_t(first), values.begin() + std::ptrdiff_t(first + count));
    m_stepsOneWay = runsOneWay(m_steps);
}

// Compares the text without its unit: with the unit dB, 12dB is cut to 12 before the search. The
// search starts at `from`, but the result counts from the table's beginning; -1 means not found.
int Dial::indexOfValueText(std::string text, const std::string& unit, int from) const
{
    if (!unit.empty()) {
        const auto at = text.find(unit);
        if (at != std::string::npos)
            text.erase(at);
    }
    const std::vector<std::string>& texts = m_table->texts();
    const auto begin = texts.begin() + std::min<std::size_t>(std::size_t(std::max(from, 0)), texts.size());
    const auto found = std::find(begin, texts.end(), text);
    return found == texts.end() ? -1 : static_cast<int>(found - texts.begin());
}

void Dial::applyBounds()
{
    setSteps(0, 0);
    // Without a table, its texts or either bound the dial stays without steps, and input then
    // moves only the index.
    if (m_table->empty() || m_table->texts().empty() || (m_modelName.empty() && m_parameterKey.empty()) ||
        !hasProperty(WIDGET_CONTROL_UPPERBOUNDVALUE) || !hasProperty(WIDGET_CONTROL_LOWERBOUNDVALUE))
        return;
    const std::string unit = ValueTableLink::current().inputUnit(m_modelName, m_parameterKey);
    const int lower = indexOfValueText(textValue(WIDGET_CONTROL_LOWERBOUNDVALUE), unit, 0);
    if (lower < 0)
        return;
    // The search begins at the lower bound, so the upper index cannot be smaller and there is at
    // least one step; of equal texts, the first from there on is taken. Indexes 2 and 5 give 4
    // steps. The size test is needed because texts and values are separate lists.
    const int upper = indexOfValueText(textValue(WIDGET_CONTROL_UPPERBOUNDVALUE), unit, lower);
    if (upper < 0 || std::size_t(upper) >= m_table->size())
        return;
    setSteps(std::size_t(lower), std::size_t(upper - lower + 1));
}

void Dial::updateBasePosition()
{
    // Position 0 also stands for a missing base: paint then draws the band from the start of the
    // arc.
    m_basePosition = 0;
    const std::vector<std::string>& texts = m_table->texts();
    if (m_table->empty() || texts.empty() || (m_modelName.empty() && m_parameterKey.empty()) ||
        !hasProperty(WIDGET_CONTROL_BASEVALUE))
        return;
    const std::string unit = ValueTableLink::current().inputUnit(m_modelName, m_parameterKey);
    const std::string base = textValue(WIDGET_CONTROL_BASEVALUE);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The stored text has to include the unit here, as nothing is cut off. The first match
        // ends the search, even if the table has no value for it.
        if (texts[i] + unit == base) {
            if (i < m_table->size())
                m_basePosition = positionOfValue(m_table->values()[i]);
            return;
        }
    }
}

// Gives the degrees from the start of the arc, or -1 for a value that is not among the steps.
// Without steps the value itself is taken as the position.
int Dial::positionOfValue(int value) const
{
    if (m_steps.empty())
        return value;
    const int i = m_table->indexWithin(value, m_stepsFirst, m_steps.size());
    if (i < 0)
        return -1;
    const auto n = static_cast<int>(m_steps.size());
    // A single step leaves n - 1 at 0, which must not be divided by; it sits at the start.
    if (n == 1)
        return 0;
    // Rounding is done on the distance from the end, which decides where halves fall. With a sweep
    // of 270 and 5 steps, step 1 is 67.5 * 3 = 202.5 from the end, rounded to 203, so its position
    // is 67; rounding from the start would give 68.
    const int c = roundedFloat(static_cast<double>(static_cast<float>(double(m_sweep) / (n - 1) * (n - 1 - i))));
    return m_sweep - c;
}

int Dial::positionOfIndex(int index) const
{
    if (m_steps.empty())
        return m_sweep - index;
    // An index set for another list, or while there were no steps, can lie beyond this one; the
    // clamp then picks the nearest end.
    return positionOfValue(m_steps[std::size_t(std::clamp(index, 0, static_cast<int>(m_steps.size()) - 1))]);
}

// The way back from a position to the nearest step's value. With a sweep of 270 and 5 steps,
// position 100 gives 4 / 270 * 100 = 1.48, so step 1. Without steps the position comes back
// unchanged.
int Dial::valueAtPosition(int position) const
{
    if (m_steps.empty())
        return position;
    const auto n = static_cast<int>(m_steps.size());
    const int p = std::clamp(position, 0, m_sweep);
    const int j = roundedFloat(static_cast<double>(static_cast<float>(double(n - 1) / m_sweep * p)));
    return m_steps[std::size_t(std::clamp(j, 0, n - 1))];
}

std::optional<int> Dial::nearestStepIndex(int value) const
{
    return nearestValueIndex(value, m_steps, m_stepsOneWay);
}

std::string Dial::valueText(int index) const
{
    const int v = m_steps.empty() ? m_sweep - index
                                  : m_steps[std::size_t(std::clamp(index, 0, static_cast<int>(m_steps.size()) - 1))];
    // The text is looked up by value in the whole table, because an index into m_steps counts from
    // the lower bound and not from the table's first entry.
    return m_table->textAt(m_table->indexOf(v));
}

// The result is above 0 and at most 360, growing clockwise because y grows downwards on screen.
// atan covers only the right half, so pi is added left of the centre and 2 pi at the upper right.
// Ten left and ten down gives -45 + 180 = 135; straight right gives 360. Points on the vertical
// line are answered first, as they would divide by 0.
double Dial::angleOfPoint(const QPointF& point) const
{
    const double c = m_centre;
    if (point.x() == c)
        return point.y() > c ? 90 : 270;
    const double t = std::atan((point.y() - c) / (point.x() - c));
    double radians;
    if (point.x() > c && point.y() > c)
        radians = t;
    else if (point.x() < c)
        radians = t + pi;
    else
        radians = t + 2 * pi;
    return radians * 180 / pi;
}

void Dial::resizeContent(const QRect&)
{
    resetIndex();
}

void Dial::geometryChanged(bool sizeChanged)
{
    layoutForDialType();
    fitToWidth();
    if (sizeChanged)
        refresh();
}

QSize Dial::minimumSize() const
{
    // Leaves room around the grip: a size of 20 asks for a side of 30, and a very small grip still
    // gets 8.
    const int side = std::max(8, static_cast<int>(m_gripSize * 1.5));
    return {side, side};
}

void Dial::refresh()
{
    if (!m_initialised)
        return;
    // The labels come before updatePaintedRect, which takes their extent into the item's
    // rectangle, and the repaint comes last so that it covers the new rectangle.
    m_label->update();
    m_valueLabel->update();
    updateStatusIndicatorPosition();
    updatePaintedRect();
    update(boundingRect());
}

// The scene repaints an item only within its bounding rectangle, so that
// rectangle takes in the captions and the status icon beside the dial.
void Dial::updatePaintedRect()
{
    QRectF painted(0, 0, widgetWidth(), widgetHeight());
    setPaintedRect(painted, {&m_label->label(), &m_valueLabel->label()});
}

QRect Dial::captionRect() const
{
    // Captions are placed around the widget grown by a solid border: 100 by 100 with a border of 4
    // gives -4, -4, 108, 108.
    const int a = m_borderSolid == 1 ? m_borderWidth : 0;
    return {-a, -a, widgetWidth() + 2 * a, widgetHeight() + 2 * a};
}

// ---- Input ----

void Dial::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_operating || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int k = positionOfIndex(m_currentIndex);
    m_lastDragAngle = m_startAngle + k;
    double a = angleOfPoint(event->pos());
    // Angles below the start belong to the part of the arc past 360: with start 135, a press at 20
    // counts as 380.
    if (a < m_startAngle)
        a += 360;
    // The angle between pointer and grip is kept for the whole drag, so the grip does not jump to
    // the pointer. With start 135 and position 81 the grip is at 216; a press at 220 gives 4, and
    // a later move to 230 counts as 226, position 91.
    m_grabOffset = a - (m_startAngle + k);
    // A drag that begins at an end is pinned to it until the pointer is seen within 10 degrees of
    // that end. The exact comparison works because m_lastDragAngle has just been set from whole
    // numbers.
    if (m_lastDragAngle == m_startAngle) {
        m_pinnedEnd = 1;
        m_forceSend = true;
    } else if (m_lastDragAngle == m_startAngle + m_sweep) {
        m_pinnedEnd = 2;
        m_forceSend = true;
    }
    m_dragging = true;
    // The release compares the pending value with the last one sent, and both must belong to this
    // drag.
    m_lastSentValue.reset();
    m_pendingValue.reset();
}

void Dial::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_operating || !m_dragging || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    dragTo(event->pos());
}

void Dial::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_operating || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The step the pace held back is where the pointer rests.
    if (m_dragging && m_pendingValue && m_pendingValue != m_lastSentValue)
        send(*m_pendingValue);
    m_pinnedEnd = 0;
    m_dragging = false;
    m_pendingValue.reset();
}

// The pointer's position along the arc, 0 .. sweep, with the ends held as
// the drag's path decides.
int Dial::dragPosition(const QPointF& point)
{
    // The corrections below bring the angle into the turn that begins at the start angle, so that
    // rel is the distance from the start.
    double h = angleOfPoint(point) - m_grabOffset;
    if (h > 360)
        h -= 360;
    else if (h < 0)
        h += 360;
    if (h < m_startAngle)
        h += 360;
    double rel = h - m_startAngle;
    const int end = m_startAngle + m_sweep;
    const int half = m_sweep / 2;
    // The width of the zone at each end from which a jump into the opposite half counts as
    // crossing the gap. For a sweep of 270 it is 45, so with start 135 the zone at the end lies
    // above 360 and up to 405. At a sweep of 180 or less both zones are empty.
    const int edge = (m_sweep - 180) / 2;
    // m_dragRegion still holds the region of the previous move: 0 for the first half of the arc, 1
    // for the second, 2 for the gap. That tells which end the pointer left by.
    if (h >= end && h < m_startAngle + 360) {
        // In the gap beyond the arc: held at the end the pointer left by.
        if (m_dragRegion == 0 && m_pinnedEnd != 2) {
            m_pinnedEnd = 1;
            m_forceSend = true;
            rel = 0;
        } else if (m_dragRegion == 1 && m_pinnedEnd != 1) {
            m_pinnedEnd = 2;
            m_forceSend = true;
            rel = m_sweep;
        } else if (m_pinnedEnd != 0) {
            rel = m_pinnedEnd == 2 ? m_sweep : 0;
        }
        m_dragRegion = 2;
    } else if (h < m_startAngle + half) {
        // Pinned at the start, the grip is freed only by a pointer in the first 10 degrees: rel 5
        // frees it and is used at once, while rel 15 still gives 0.
        if (m_pinnedEnd == 1) {
            if (rel < 10)
                m_pinnedEnd = 0;
            else
                rel = 0;
        } else if (m_pinnedEnd == 2) {
            rel = m_sweep;
        } else if (m_startAngle + 180 + edge < m_lastDragAngle && m_lastDragAngle <= end) {
            // Jumped over the gap from the end.
            m_pinnedEnd = 2;
            m_forceSend = true;
            rel = m_sweep;
        }
        m_dragRegion = 0;
    } else {
        // The mirror case: with the end at 405, a pointer at 400 frees the grip and one at 390
        // leaves it at the end. A pointer that went past the start and round through the gap stays
        // pinned to the start here, so the value does not leap across the range.
        if (m_pinnedEnd == 2) {
            if (end - h < 10)
                m_pinnedEnd = 0;
            else
                rel = m_sweep;
        } else if (m_pinnedEnd == 1) {
            rel = 0;
        } else if (m_startAngle <= m_lastDragAngle && m_lastDragAngle < m_startAngle + edge) {
            // Jumped over the gap from the start.
            m_pinnedEnd = 1;
            m_forceSend = true;
            rel = 0;
        }
        m_dragRegion = 1;
    }
    // The pointer's own angle is stored, not the held one, since the jump tests ask where the
    // pointer was before.
    m_lastDragAngle = h;
    // A drag that starts in the gap may leave the angle beyond the arc.
    return static_cast<int>(std::clamp(rel, 0.0, double(m_sweep)));
}

// Every move follows the pointer's path; a step is sent at most once per
// interval, and one held back waits for the next move or the release.
void Dial::dragTo(const QPointF& point)
{
    const int position = dragPosition(point);
    if (m_steps.empty()) {
        m_currentIndex = m_sweep - position;
        m_forceSend = false;
        refresh();
        return;
    }
    const int wanted = valueAtPosition(position);
    const auto now = m_clock();
    // Returning here leaves m_forceSend set, so a forced send that falls within the interval is
    // still due at the next move.
    if (m_lastSendTime && now - *m_lastSendTime <= std::chrono::milliseconds(sendIntervalMs)) {
        m_pendingValue = wanted;
        return;
    }
    m_pendingValue.reset();
    m_lastSendTime.reset();
    // The current step is compared by way of its position, because steps closer than a degree
    // share one. With 181 steps on a sweep of 90, step 1 has position 0, which reads back as step
    // 0, so a pointer at 0 sends nothing unless m_forceSend is set.
    if (m_forceSend || valueAtPosition(positionOfIndex(m_currentIndex)) != wanted) {
        m_lastSendTime = now;
        send(wanted);
    }
    m_forceSend = false;
}

void Dial::send(int value)
{
    if (m_control)
        m_control->setValue(value);
    m_lastSentValue = value;
}

void Dial::keyPressEvent(QKeyEvent* event)
{
    // A result of 0 means the key does not turn the dial; the event is ignored so that it can be
    // handled elsewhere.
    const int by = keyStep(event->key());
    if (!m_operating || by == 0) {
        event->ignore();
        return;
    }
    step(by);
}

void Dial::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    if (!m_operating) {
        event->ignore();
        return;
    }
    // One event is one step, however far the wheel turned: a delta of 120 gives 15 and so 1, a
    // delta of -120 gives -15 and so -1.
    step(event->delta() / 8 < 0 ? -1 : 1);
}

void Dial::step(int by)
{
    if (m_steps.empty()) {
        m_currentIndex = std::clamp(m_currentIndex + by, 0, m_sweep);
        refresh();
        return;
    }
    // Counted from the index last set through propertyChanged, not from the value last sent. At
    // either end the clamp makes this send the end's value again.
    const int index = std::clamp(m_currentIndex + by, 0, static_cast<int>(m_steps.size()) - 1);
    if (m_control)
        m_control->setValue(m_steps[std::size_t(index)]);
}

// ---- Painting ----

void Dial::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const int k = positionOfIndex(m_currentIndex);
    // The knob and the whole band in its off colour change only with the
    // size or the look: one cached layer, the on part drawn over it.
    m_staticLayer.paint(painter, widgetRect(), [this](QPainter& layer) {
        layer.setRenderHint(QPainter::Antialiasing);
        paintKnob(&layer);
        if (m_bandVisible)
            paintBandArc(&layer, m_bandOffColor, m_startAngle, -m_sweep);
    });
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_bandVisible) {
        // The band runs between base and grip. With the base at 135, a grip at 81 gives a span of
        // 54, counter-clockwise, and a grip at 200 gives -65, clockwise. A base of 0, of -1 or
        // beyond the sweep lets the band run from the start.
        const int b = m_basePosition;
        if (b > 0 && b <= m_sweep)
            paintBandArc(painter, m_bandOnColor, m_startAngle + b, b - k);
        else
            paintBandArc(painter, m_bandOnColor, m_startAngle, -k);
    }
    paintGrip(painter, k);
    paintStatusIndicator(painter);
    m_label->paint(painter);
    m_valueLabel->paint(painter);
}

void Dial::paintKnob(QPainter* painter) const
{
    if (!m_knobVisible)
        return;
    painter->save();
    if (m_borderSolid == 1)
        painter->setPen(QPen(m_borderColor, m_borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    else
        painter->setPen(Qt::NoPen);
    const QRectF k(m_knobOffset, m_knobOffset, m_knobDiameter, m_knobDiameter);
    const double w = k.width();
    const double h = k.height();
    const int style = m_gradientStyle;
    if (style == 1 || style == 2) {
        // The radius is the knob's whole width, twice its own radius, so the rim lies halfway
        // between the two colours: a red of 200 falls to about 150 there, not to 100.
        QRadialGradient radial(k.toRect().center(), std::max(w, h));
        radial.setColorAt(0, m_knobColor);
        radial.setColorAt(1, QColor(m_knobColor.red() / 2, m_knobColor.green() / 2, m_knobColor.blue() / 2,
                                    m_knobColor.alpha()));
        painter->setBrush(radial);
        painter->drawEllipse(k);
        // The gloss fades out at the knob's middle. Beyond its end a gradient keeps the last
        // colour, here fully clear, so the other half stays as painted.
        QLinearGradient gloss = style == 1 ? QLinearGradient(k.x(), k.y(), k.x(), k.y() + h / 2)
                                           : QLinearGradient(k.x() + w, k.y(), k.x() + w / 2, k.y());
        gloss.setColorAt(0, QColor(230, 230, 230, 178));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        painter->setBrush(gloss);
        painter->drawEllipse(k);
        painter->restore();
        return;
    }
    // The plain colour lies under the shine of styles 3 to 13 and is all that style 0 shows.
    painter->setBrush(m_knobColor);
    painter->drawEllipse(k);
    const QColor shine(255, 255, 255, 153);
    const QColor clear(255, 255, 255, 0);
    if (style >= 3 && style <= 7) {
        // Shares of the knob's size for styles 3 to 7, in order. Style 5 on a knob of 100 puts the
        // shine at 75, 25 and fades it out 50 away. The first entry only keeps the indexes in
        // step, as style 3 takes the rectangle's centre.
        static const QPointF centres[] = {{0, 0}, {0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
        const QPointF c = style == 3 ? QPointF(k.toRect().center())
                                     : QPointF(w * centres[style - 3].x(), h * centres[style - 3].y());
        QRadialGradient radial(c, std::min(w, h) / 2);
        radial.setColorAt(0, shine);
        radial.setColorAt(1, clear);
        painter->setBrush(radial);
        painter->drawEllipse(k);
    } else if (style >= 8 && style <= 13) {
        // Start and end of the fade for styles 8 to 13 as shares of the size; style 10, entry 2,
        // runs from the middle of the top edge to the middle of the bottom.
        static const QLineF lines[] = {{0, 0.5, 1, 0.5}, {1, 0.5, 0, 0.5}, {0.5, 0, 0.5, 1},
                                       {0.5, 1, 0.5, 0}, {0, 0, 1, 1},     {1, 0, 0, 1}};
        const QLineF& l = lines[style - 8];
        QLinearGradient linear(l.x1() * w, l.y1() * h, l.x2() * w, l.y2() * h);
        linear.setColorAt(0, shine);
        linear.setColorAt(1, clear);
        painter->setBrush(linear);
        painter->drawEllipse(k);
    }
    painter->restore();
}

// An arc of the band from `start` over `span` degrees, clockwise for a
// positive angle (Qt counts counter-clockwise, in sixteenths).
void Dial::paintBandArc(QPainter* painter, const QColor& color, int start, int span) const
{
    painter->save();
    QPen pen(color, m_bandWidth, Qt::SolidLine, m_bandRoundCap ? Qt::RoundCap : Qt::FlatCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const QRectF rect(m_centre - m_bandRadius, m_centre - m_bandRadius, 2 * m_bandRadius, 2 * m_bandRadius);
    // Only the start is negated, so a negative span runs clockwise; that is why paint passes
    // -m_sweep for the whole band.
    painter->drawArc(rect, -start * 16, span * 16);
    painter->restore();
}

void Dial::paintGrip(QPainter* painter, int position) const
{
    if (!m_gripVisible)
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_gripColor);
    // The minus turns the clockwise screen angle into a mathematical one, and the sine is
    // subtracted from y to match. Start 135 and position 135 give -270 degrees with sine 1, so the
    // grip is at the top.
    const double theta = -(m_startAngle + position) * pi / 180;
    const double cosT = std::cos(theta);
    const double sinT = std::sin(theta);
    const double cx = static_cast<float>(widgetWidth()) * 0.5f + 0.5;
    const double cy = static_cast<float>(widgetHeight()) * 0.5f + 0.5;
    if (m_gripShape == 0) {
        const QPointF c(m_centre + cosT * m_gripRadius, m_centre - sinT * m_gripRadius);
        painter->drawEllipse(c, m_gripSize / 2, m_gripSize / 2);
    } else if (m_gripShape == 1) {
        const int m = static_cast<int>(m_knobRadius);
        // A tenth of the knob's radius, at least 4 but at most half the radius: 80 gives 8, 30
        // gives 4 and 6 gives 3.
        const int lw = std::min(m / 2, std::max(4, m / 10));
        // The square cap reaches half the line's width beyond its end, so the line starts that
        // much inside the rim.
        const double r = m_knobDiameter * 0.5 - lw * 0.5;
        painter->setPen(QPen(m_gripColor, lw, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->drawLine(QPointF(cosT * r + cx, cy - sinT * r),
                          QPointF(cosT * (r - m_gripSize) + cx, cy - sinT * (r - m_gripSize)));
    } else if (m_knobDiameter > 0) {
        const double radius = m_knobDiameter * 0.5;
        const QPointF tip(cx + cosT * radius, cy - sinT * radius);
        const QPointF back(cx - m_gripSize * cosT, cy + m_gripSize * sinT);
        // The tip is on the rim and the two base corners lie about m_gripSize further in, since
        // `back` is the centre moved that far away from the tip. A grip of 20 on a knob 100 across
        // gives a delta of 6 degrees, so each corner is about 5 to the side.
        const double delta = m_gripSize * (pi / 6) / m_knobDiameter;
        const QPointF p1(std::cos(theta + delta) * radius + back.x() + 0.5,
                         back.y() + 0.5 - std::sin(theta + delta) * radius);
        const QPointF p2(std::cos(theta - delta) * radius + back.x() + 0.5,
                         back.y() + 0.5 - std::sin(theta - delta) * radius);
        const QPointF points[] = {tip, p1, p2};
        painter->drawPolygon(points, 3, Qt::OddEvenFill);
    }
    painter->restore();
}

QString Dial::valueLabelText() const
{
    if (m_modelName.empty() || m_parameterKey.empty())
        return {};
    // The unit is added here, since valueText returns the table's text alone.
    return Common::toQString(valueText(m_currentIndex) +
                             ValueTableLink::current().inputUnit(m_modelName, m_parameterKey));
}
