/*
 * Draws a level bar with colour zones, gradients and a scale, and moves its lit part with the
 * device's value. The central state is m_level, a pixel distance from the bar's maximum end: 0 is
 * full scale, meterLength() the minimum. A value goes from propertyChanged to showValue, becomes
 * such an offset through the value table and repaints only what changed. Other property changes
 * take the longer way through layoutBar and refresh, which drops the cached layers.
 * loadValueTables fetches the parameter's table and marks and decides whether the thresholds are
 * table positions or pixels.
 */
#include "View/Widgets/Meter.h"

#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Geometry/ShapeFunctions.h"
#include "View/Utility/Link/DeviceLink.h"
#include "View/Utility/Link/ValueTableLink.h"
#include "View/Utility/Geometry/MeasurementUnits.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/PainterBackground.h"
#include "View/Widgets/PainterBorder.h"
#include "View/Widgets/PainterLabel.h"
#include "View/Widgets/ScalePainter.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/ValueTable.h"
#include "View/Widgets/WidgetKeys.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const char* const gradientNone = "ID_RESSTR_LISTS_GRADIENT_NONE";
const char* const gradientTopToBottom = "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPTOBOTTOMANDBLACKRADIAL";
const char* const gradientRightToLeft = "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARRIGHTTOLEFTANDBLACKRADIAL";
const char* const borderNone = "ID_RESSTR_LISTS_BORDERSTYLE_NONE";

// Maps the three direction ids to the end of the bar where the maximum lies. Another text keeps
// the current direction, so a bad id leaves the geometry as it was.
int directionOf(const std::string& id, int current)
{
    if (id == "ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES")
        return Meter::MaximumRight;
    if (id == "ID_RESSTR_LISTS_DIRECTION_NEGATIVENINETYDEGREES")
        return Meter::MaximumLeft;
    if (id == "ID_RESSTR_LISTS_DIRECTION_ZERODEGREES")
        return Meter::MaximumTop;
    return current;
}

// An enumeration field from its resource id; an id outside the list leaves
// the field as it is.
int enumerationOf(const std::string& id, int (*fromString)(const std::string&), std::string (*toString)(int),
                  int current)
{
    // The value is turned back into text and compared, so the check holds whatever fromString
    // returns for an id it does not know.
    const int value = fromString(id);
    return toString(value) == id ? value : current;
}

} // namespace

// The painters keep pointers to m_surface and m_labelAnswers, so these members have to be built
// before them and outlive them. The margin is worked out once, for the display size current at
// this moment.
Meter::Meter(const DictionaryType& properties, bool operate)
    : WidgetBase(this, properties, operate)
    , m_margin(Common::centimetersToPixels(0.12, Common::currentDisplaySizeText(), Common::currentAspectRatioText()))
    , m_surface(*this, [this](bool inset) { return barPath(inset); }, [this] { return barArea(); })
    , m_labelAnswers(*this, [this] { return QSize(widgetWidth(), widgetHeight()); })
    , m_background(std::make_unique<PainterBackground>(&m_surface))
    , m_border(std::make_unique<PainterBorder>(&m_surface))
    , m_label(std::make_unique<PainterLabel>(&m_labelAnswers))
{
    // The background painter draws the unlit bar, hence the off colour; the on colour comes in
    // with the lit part.
    m_surface.setColorSource([this] { return colorValue(WIDGET_APPEARANCE_OFFCOLOR); });
    m_surface.setWithoutImage();
    // The type, base point, direction and colour style are copied into fields here. An operating
    // meter does not read them again, because propertyChanged updates these fields in design mode
    // only.
    m_meterType = enumerationOf(anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_METERTYPE)), meterTypeFromString,
                                meterTypeToString, m_meterType);
    m_basePoint = enumerationOf(anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_BARBASEPOINT)),
                                barBasePointFromString, barBasePointToString, m_basePoint);
    m_direction = directionOf(anyCastStringOrEmpty(properties.get(WIDGET_APPEARANCE_DIRECTION)), m_direction);
    m_colorStyle = enumerationOf(anyCastStringOrEmpty(properties.get(WIDGET_APPEARANCE_COLORSTYLE)),
                                 colorStyleFromString, colorStyleToString, m_colorStyle);
    // Values are shown only by the device; the cached layers make the
    // item's own cache pointless.
    setCacheMode(QGraphicsItem::NoCache);
    applyInitialProperties(properties);
    // Comes last, since the level depends on the fields read above and on the widget's size.
    resetLevel();
}

Meter::~Meter()
{
    // The label is released first and the control second, both while the members they may still
    // refer to exist.
    m_label.reset();
    m_control.reset();
}

void Meter::takeControl(WidgetControlPtr control)
{
    // The meter owns the control from here on; the tables and marks are then read for the
    // parameter assigned now.
    m_control = std::move(control);
    loadValueTables();
}

// ---- Value tables and thresholds ----

void Meter::loadValueTables()
{
    // Starts from the empty table and no marks, so that a meter without a parameter keeps nothing
    // of the one it had before.
    m_table = ValueTable::none();
    m_majorMarks.clear();
    m_middleMarks.clear();
    m_minorMarks.clear();
    const ValueTableLink& link = ValueTableLink::current();
    const int deviceId = intValue(WIDGET_CONTROL_DEVICEID);
    // The parameter comes from one of three sources: the assigned device, the sample for a
    // preview, or none. Empty names skip the table lookup below.
    if (deviceId != 0 && hasProperty(WIDGET_CONTROL_PARAMETERADDRESS)) {
        m_modelName = DeviceLink::current().deviceModelText(static_cast<std::uint32_t>(deviceId));
        m_parameterKey = textValue(WIDGET_CONTROL_PARAMETERID);
    } else if (hasProperty(WidgetKey::PreviewSample)) {
        std::tie(m_modelName, m_parameterKey) = link.widgetPreviewValue("ID_RESSTR_WIDGETTYPE_METER");
        if (!m_parameterKey.empty()) {
            // The preview thresholds are stored as texts in the properties, so this has to happen
            // before indexOfThresholdText reads them further down.
            setPreviewThreshold(WIDGET_CONTROL_COLORTHRESHOLD1, 0.98f);
            setPreviewThreshold(WIDGET_CONTROL_COLORTHRESHOLD2, 0.45f);
        }
    } else {
        m_modelName.clear();
        m_parameterKey.clear();
    }
    if (!m_modelName.empty() && !m_parameterKey.empty()) {
        m_table = ValueTable::ofParameter(link, m_modelName, m_parameterKey);
        // Marks of table positions the table lacks are left out.
        const auto marks = [&](const std::string& level) {
            std::map<int, std::string> kept;
            for (const auto& [position, text] : link.scaleMap(m_modelName, m_parameterKey, level)) {
                // drawScale indexes the table's values with these positions without checking them,
                // so a position outside the table must not get through.
                if (position >= 0 && static_cast<std::size_t>(position) < m_table->size())
                    kept.emplace(position, text);
            }
            return kept;
        };
        m_majorMarks = marks("a");
        m_middleMarks = marks("b");
        m_minorMarks = marks("c");
    }
    // The two threshold fields change their meaning here. Without table texts they are pixel
    // distances from the maximum end; with texts they are table positions, or -1 when unresolved.
    // drawLitBar makes the same distinction.
    if (m_table->texts().empty()) {
        setPixelThresholds();
    } else {
        m_threshold1 = indexOfThresholdText(textValue(WIDGET_CONTROL_COLORTHRESHOLD1));
        m_threshold2 = indexOfThresholdText(textValue(WIDGET_CONTROL_COLORTHRESHOLD2));
    }
    // The marks are part of the static layer and the thresholds part of the lit one, so both have
    // to be drawn again.
    invalidateLayers();
}

// Uses m_modelName and m_parameterKey, which must be set already. The text is stored directly with
// setProperty, as a call to propertyChanged would start a refresh for each threshold.
void Meter::setPreviewThreshold(Key key, float ratio)
{
    if (ratio > 0)
        setProperty(key, 0, ValueTableLink::current().physicalValueAtRatio(m_modelName, m_parameterKey, ratio));
}

// The table position of a threshold text (its unit cut off); -1 when the
// table has no such entry, or the position has no device value.
int Meter::indexOfThresholdText(std::string text) const
{
    const std::string unit = ValueTableLink::current().inputUnit(m_modelName, m_parameterKey);
    // Everything from the unit on is cut: with the unit "dB", "-10.0dB" becomes "-10.0". The rest
    // must equal a table text exactly, including any spaces.
    if (!unit.empty()) {
        const auto at = text.find(unit);
        if (at != std::string::npos)
            text.erase(at);
    }
    const std::vector<std::string>& texts = m_table->texts();
    const auto found = std::find(texts.begin(), texts.end(), text);
    const auto index = static_cast<std::size_t>(found - texts.begin());
    // The second test matters when there are more texts than values: drawLitBar uses the result as
    // an index into the values.
    return found == texts.end() || index >= m_table->size() ? -1 : static_cast<int>(index);
}

void Meter::setPixelThresholds()
{
    // A table with texts has thresholds of its own, and pixel numbers would then be misread as
    // table positions.
    if (!m_table->texts().empty())
        return;
    const float length = static_cast<float>(alongExtent() - 2 * m_margin);
    // On a bar of 200 pixels the thresholds lie 10 and 100 pixels below the maximum end.
    m_threshold1 = static_cast<int>(length * 0.05f);
    m_threshold2 = static_cast<int>(length * 0.5f);
}

// ---- Geometry ----

int Meter::alongExtent() const
{
    // Only MaximumTop stands upright. The other two directions lie flat, so their length is the
    // widget's width.
    return m_direction == MaximumTop ? widgetHeight() : widgetWidth();
}

int Meter::acrossExtent() const
{
    return m_direction == MaximumTop ? widgetWidth() : widgetHeight();
}

int Meter::meterLength() const
{
    // A widget smaller than its two margins gets a bar of length 0 instead of a negative one.
    return std::max(0, alongExtent() - 2 * m_margin);
}

int Meter::barWidth() const
{
    return intValue(WIDGET_APPEARANCE_METER_BARWIDTH);
}

int Meter::barOffset() const
{
    // Centres the bar across the widget: 60 pixels with a bar of 20 leave 20 on each side. A bar
    // wider than the widget starts at 0.
    return std::max(0, (acrossExtent() - barWidth()) / 2);
}

int Meter::cornerRadius() const
{
    // Half the bar's width makes the ends semicircles: a bar of 20 pixels gets a radius of 10.
    return boolValue(WIDGET_APPEARANCE_ROUNDEDCORNERS) ? barWidth() / 2 : 0;
}

QRectF Meter::barArea() const
{
    return m_barArea;
}

// Stores the rectangle that barArea() hands to the painters and the lit part. It has to run again
// after a change of size, direction or bar width, before anything is painted.
void Meter::layoutBar()
{
    const int length = meterLength();
    if (m_direction == MaximumTop)
        m_barArea = QRectF(barOffset(), m_margin, barWidth(), length);
    else
        m_barArea = QRectF(m_margin, barOffset(), length, barWidth());
}

QPainterPath Meter::barPath(bool inset) const
{
    return Common::shapePath(std::string(), barArea(), cornerRadius(), inset, QString());
}

// Turns a device value into a pixel offset from the maximum end. With 200 pixels and a table of
// 101 entries, the value at position 75 is 25 entries from the end, which gives 200 / 100 * 25 =
// 50.
int Meter::levelOffsetOfValue(int value) const
{
    const int length = meterLength();
    const auto count = static_cast<int>(m_table->size());
    if (count == 0) {
        // A distance in pixels from the minimum end, kept on the bar.
        const double offset = double(length) - double(value);
        return static_cast<int>(std::clamp(offset, 0.0, double(length)));
    }
    // A value the table does not know is shown as the minimum.
    const int found = m_table->indexOf(value);
    if (found < 0)
        return length;
    // A table of one entry has its only value at full scale.
    if (count == 1)
        return 0;
    // The step per entry is computed in double: 200 pixels over 1001 entries would give a step of
    // 0 in whole numbers.
    const int fromEnd = count - 1 - found;
    return static_cast<int>(double(length) / (count - 1) * fromEnd);
}

// Turns a length measured from the minimum end into a widget coordinate. With a margin of 5, a bar
// of 200 and a length of 150 the result is 155 for MaximumRight, and 5 + 200 - 150 = 55 for the
// other two, whose maximum lies at the low coordinate.
double Meter::positionOf(int drawnLength) const
{
    const int length = meterLength();
    if (m_direction == MaximumRight)
        return m_margin + drawnLength;
    return m_margin + length - drawnLength;
}

// Takes two positions along the bar in either order and gives the rectangle between them over the
// bar's full thickness, so callers need not care about the direction.
QRectF Meter::acrossBar(double from, double to) const
{
    const QRectF area = barArea();
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    if (m_direction == MaximumTop)
        return QRectF(area.x(), low, area.width(), high - low);
    return QRectF(low, area.y(), high - low, area.height());
}

// The arguments are offsets from the maximum end, as levelOffsetOfValue gives them, and are turned
// into lengths from the minimum end first.
QRectF Meter::zoneRect(int fromOffset, int toOffset) const
{
    const int length = meterLength();
    return acrossBar(positionOf(length - fromOffset), positionOf(length - toOffset));
}

// The lit part lies between the value and the base point. Upright, with a margin of 5, a bar of
// 200 and a length of 150, the value is at 55. A base at the minimum (205) lights 150 pixels, one
// at the centre (105) lights 50.
QRectF Meter::barRect(int drawnLength) const
{
    const int length = meterLength();
    double base = positionOf(0);
    if (m_basePoint == BaseMaximum)
        base = positionOf(length);
    else if (m_basePoint == BaseCentre)
        base = m_margin + length / 2;
    return acrossBar(positionOf(drawnLength), base);
}

// The point mark: t pixels from the value's position toward the minimum
// end, kept inside the bar so that it shows at either end too.
QRectF Meter::pointRect(int drawnLength) const
{
    const QRectF area = barArea();
    const double along = m_direction == MaximumTop ? area.height() : area.width();
    // A fiftieth of the bar, so 4 pixels on 200, and at least 1. The outer limit keeps the mark no
    // longer than the bar, which std::clamp below needs for a valid range.
    const double thickness = std::min(along, double(std::max(1, int(along) / 50)));
    const double position = positionOf(drawnLength);
    // The minimum end lies to the left for MaximumRight, so the mark reaches back from the
    // position. In the other directions the minimum is at the higher coordinate and the mark
    // begins at the position.
    const double start = m_direction == MaximumRight ? position - thickness : position;
    const double low = m_direction == MaximumTop ? area.top() : area.left();
    const double clamped = std::clamp(start, low, low + along - thickness);
    return acrossBar(clamped, clamped + thickness);
}

QRectF Meter::litRect() const
{
    // m_level counts from the maximum end, while both helpers expect a length from the minimum
    // end.
    const int drawn = meterLength() - m_level;
    return m_meterType == METERTYPE_POINT ? pointRect(drawn) : barRect(drawn);
}

// ---- Property changes ----

void Meter::propertyChanged(Key key, int index, const boost::any& value)
{
    if (key == WIDGET_PARAMETERASSIGNMENT) {
        assignParameter(index, anyCastDictionaryOrEmpty(value));
        // The tables depend on the assignment just made, and the level belongs to the old
        // parameter, so both are renewed in this order.
        loadValueTables();
        resetLevel();
    } else if (key == WIDGET_APPEARANCE_GRADIENTSTYLE) {
        const std::string style = anyCastStringOrEmpty(value);
        // An unknown style is stored as none, because drawLitBar would treat any other text as a
        // request for a gloss.
        const bool known = style == gradientNone || style == gradientTopToBottom || style == gradientRightToLeft;
        setProperty(key, index, known ? style : std::string(gradientNone));
    } else if (key == WidgetKey::Value && m_operating) {
        // The device's value: only the lit part moves.
        showValue(anyCastIntOrZero(value));
        // Leaving here skips setProperty and refresh, so a stream of values neither changes the
        // dictionary nor drops the cached layers.
        return;
    } else {
        setProperty(key, index, value);
    }
    // Design mode follows a property at once. Each branch updates its field before resetLevel,
    // which reads the direction, type, base point and colour style.
    if (!m_operating) {
        const std::string text = anyCastStringOrEmpty(value);
        if ((key == WIDGET_CONTROL_COLORTHRESHOLD1 || key == WIDGET_CONTROL_COLORTHRESHOLD2) && !text.empty() &&
            !m_table->texts().empty()) {
            (key == WIDGET_CONTROL_COLORTHRESHOLD1 ? m_threshold1 : m_threshold2) = indexOfThresholdText(text);
        } else if (key == WIDGET_CONTROL_METERTYPE) {
            m_meterType = enumerationOf(text, meterTypeFromString, meterTypeToString, m_meterType);
            resetLevel();
        } else if (key == WIDGET_CONTROL_BARBASEPOINT) {
            m_basePoint = enumerationOf(text, barBasePointFromString, barBasePointToString, m_basePoint);
            resetLevel();
        } else if (key == WIDGET_APPEARANCE_DIRECTION) {
            m_direction = directionOf(text, m_direction);
            resetLevel();
        } else if (key == WIDGET_APPEARANCE_COLORSTYLE) {
            m_colorStyle = enumerationOf(text, colorStyleFromString, colorStyleToString, m_colorStyle);
            resetLevel();
        }
    } else if (key == WIDGET_GENERAL_VISIBLE) {
        setVisible(anyCastBoolOrFalse(value));
    }
    // The bar is laid out before refresh, whose painters ask for its outline.
    layoutBar();
    refresh();
}

void Meter::resetLevel()
{
    const int length = meterLength();
    if (m_operating) {
        // An operating meter starts at its minimum. Which part is lit then depends on the base
        // point: with the base at the maximum, it is the whole bar.
        m_level = length;
    } else if (m_meterType == METERTYPE_POINT || m_colorStyle < Tri || m_colorStyle > GradientD) {
        // The range test relies on the enumeration's order, with the multicoloured styles running
        // from Tri to GradientD.
        m_level = length / 2;
    } else {
        // With the base at either end the level goes to the opposite end, so the design view shows
        // the whole bar with its zones or gradient.
        m_level = m_basePoint == BaseMinimum ? 0 : (m_basePoint == BaseCentre ? length / 2 : length);
    }
}

// A new level repaints only the stretch of the bar between the old and the
// new position (both marks for a point meter); an unchanged level nothing.
void Meter::showValue(int value)
{
    const int level = levelOffsetOfValue(value);
    if (level == m_level)
        return;
    // The old lit part and the old position have to be taken before m_level changes, as both are
    // computed from it.
    const QRectF before = litRect();
    const int length = meterLength();
    const double from = positionOf(length - m_level);
    m_level = level;
    // The level is kept even before the widget is initialised, so the first paint shows it.
    if (!m_initialised)
        return;
    const QRectF changed =
        m_meterType == METERTYPE_POINT ? before | litRect() : acrossBar(from, positionOf(length - level));
    // One pixel more on each side covers the blended edges of the lit part. On a bar of 200, a
    // level going from 50 to 40 repaints a stretch of 10 pixels plus this rim.
    updateInFrame(changed.adjusted(-1, -1, 1, 1));
}

void Meter::resizeContent(const QRect&)
{
    layoutBar();
    // The level is a pixel count on the old length and means nothing on the new one.
    resetLevel();
}

void Meter::geometryChanged(bool sizeChanged)
{
    // Pixel thresholds are shares of the bar's length and follow it; table positions do not depend
    // on the size.
    if (m_table->texts().empty())
        setPixelThresholds();
    // A mere move leaves the layers and painters valid.
    if (sizeChanged)
        refresh();
}

QSize Meter::minimumSize() const
{
    // Across, the bar and both margins must fit: a margin of 5 and a bar of 20 need 30 pixels.
    // Along the bar 8 pixels are enough.
    const int across = std::max(8, 2 * m_margin + barWidth());
    return m_direction == MaximumTop ? QSize(across, 8) : QSize(8, across);
}

QPainterPath Meter::shape() const
{
    // The whole widget rectangle answers to hits, including the margins and the scale's room
    // beside the bar.
    QPainterPath path;
    path.addRect(widgetRect());
    return path;
}

void Meter::refresh()
{
    // Changes made during construction only collect state; there is nothing to repaint yet.
    if (!m_initialised)
        return;
    m_background->update();
    m_border->update();
    m_label->update();
    updateStatusIndicatorPosition();
    // The font is read before updatePaintedRect, which measures the scale's texts with it.
    m_scaleFont = Common::fontFromString(Common::toQString(textValue(WIDGET_SCALE_VALUEFONTDESCRIPTION)));
    invalidateLayers();
    updatePaintedRect();
    update();
}

void Meter::updatePaintedRect()
{
    // Scale texts and border may reach outside the widget, so the rectangle grows by both on every
    // side. Without this room the static layer would cut them off.
    const double scale = scaleTextExtent() + borderExtent();
    QRectF painted = widgetRect().adjusted(-scale, -scale, scale, scale);
    m_layerRect = painted.toAlignedRect();
    setPaintedRect(painted, {&m_label->label()});
}

double Meter::scaleTextExtent() const
{
    return ScalePainter(*this, m_scaleFont).textExtent(m_majorMarks, m_middleMarks);
}

int Meter::borderExtent() const
{
    // The width property may still hold a number when the style is none, so the style is checked
    // first.
    return textValue(WIDGET_APPEARANCE_BORDERSTYLE) == borderNone ? 0 : intValue(WIDGET_APPEARANCE_BORDERWIDTH);
}

// ---- Painting ----

void Meter::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The scale, the border and the unlit bar: drawn once, copied per paint.
    // The layer covers the bar with its scale, never the caption or the
    // status icon, which are drawn apart.
    m_staticLayer.paint(painter, m_layerRect, [this](QPainter& layer) {
        ++m_layerBuilds;
        layer.setRenderHint(QPainter::Antialiasing);
        drawScale(layer);
        m_border->paint(&layer);
        m_background->paint(&layer);
    });
    const QRectF lit = litRect();
    // Nothing is lit when the value sits at the base point, for example at the minimum with the
    // base there.
    if (!lit.isEmpty()) {
        if (m_meterType == METERTYPE_POINT) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            // Keeps the mark inside rounded ends, where its plain rectangle would stick out.
            painter->setClipPath(barPath(false));
            painter->fillRect(lit, colorValue(WIDGET_APPEARANCE_ONCOLOR));
            painter->restore();
        } else {
            // The fully lit bar (its zones or gradient and the gloss, inside
            // the bar's outline) is one layer, of which the level shows a part.
            m_litLayer.paintPart(painter, barArea(), lit, [this](QPainter& layer) {
                // Nothing drawn in here may depend on m_level: the layer is kept while the level
                // moves, and only the part copied from it changes.
                layer.setRenderHint(QPainter::Antialiasing);
                layer.setPen(Qt::NoPen);
                layer.setClipPath(barPath(false));
                drawLitBar(layer);
            });
        }
    }
    paintStatusIndicator(painter);
    m_label->paint(painter);
}

void Meter::drawLitBar(QPainter& painter) const
{
    const QRectF area = barArea();
    const std::string gradient = textValue(WIDGET_APPEARANCE_GRADIENTSTYLE);
    const QColor on = colorValue(WIDGET_APPEARANCE_ONCOLOR);
    // Values outside the known styles are drawn like Single.
    if (m_colorStyle == Single || m_colorStyle < Single || m_colorStyle > GradientD) {
        if (gradient == gradientNone) {
            painter.fillRect(area, on);
            return;
        }
        QRadialGradient radial(area.toRect().center(), std::max(area.width(), area.height()));
        radial.setColorAt(0, on);
        // Each colour part falls to a quarter towards the rim, 200 to 50 for example, while the
        // opacity stays.
        radial.setColorAt(1, QColor(on.red() / 2 / 2, on.green() / 2 / 2, on.blue() / 2 / 2, on.alpha()));
        painter.fillRect(area, radial);
        // The gloss fades out at the middle of the bar, starting from the right edge or from the
        // top.
        QLinearGradient gloss = gradient == gradientRightToLeft
                                    ? QLinearGradient(area.right(), area.y(), area.x() + area.width() / 2, area.y())
                                    : QLinearGradient(area.x(), area.y(), area.x(), area.y() + area.height() / 2);
        gloss.setColorAt(0, QColor(230, 230, 230, 178));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(area, gloss);
        return;
    }
    if (m_colorStyle == Tri) {
        const int length = meterLength();
        int z0 = 0;
        // Zone borders as offsets from the maximum end, for a meter without table texts. On 200
        // pixels red covers 0 to 10, yellow 10 to 101 and green 101 to 200.
        int z1 = m_threshold1;
        int z2 = m_threshold2 + 1;
        int z3 = levelOffsetOfValue(0);
        // With a table the borders come from its values. For 101 entries on 200 pixels, thresholds
        // at positions 98 and 45 give the offsets 4 and 110: red 0 to 4, yellow 4 to 110, green
        // 110 to 200.
        if (!m_table->texts().empty()) {
            const std::vector<int>& values = m_table->values();
            z0 = levelOffsetOfValue(values.empty() ? 0 : values.back());
            z3 = values.empty() ? length : levelOffsetOfValue(values.front());
            // An unresolved threshold leaves its zone empty.
            z1 = m_threshold1 < 0 ? z0 : levelOffsetOfValue(values[std::size_t(m_threshold1)]);
            z2 = m_threshold2 < 0 ? z1 : levelOffsetOfValue(values[std::size_t(m_threshold2)]);
        }
        painter.fillRect(zoneRect(z0, z1), QColor(255, 0, 0, 255));
        painter.fillRect(zoneRect(z1, z2), QColor(255, 255, 0, 255));
        painter.fillRect(zoneRect(z2, z3), QColor(0, 255, 0, 255));
    } else {
        QLinearGradient along;
        // Stop 0 is placed at the maximum end in each direction, so the colour lists below hold
        // for all three.
        if (m_direction == MaximumRight)
            along = QLinearGradient(area.right(), area.y(), area.x(), area.y());
        else if (m_direction == MaximumLeft)
            along = QLinearGradient(area.x(), area.y(), area.right(), area.y());
        else
            along = QLinearGradient(area.x(), area.y(), area.x(), area.bottom());
        switch (m_colorStyle) {
        case GradientA:
            along.setColorAt(0, QColor(255, 55, 51));
            along.setColorAt(0.2, QColor(255, 255, 51));
            along.setColorAt(0.4, QColor(255, 255, 51));
            along.setColorAt(1, QColor(0, 146, 32));
            break;
        case GradientB:
            along.setColorAt(0, QColor(237, 28, 36));
            along.setColorAt(1, QColor(247, 147, 30));
            break;
        case GradientC:
            along.setColorAt(0, QColor(0, 213, 237));
            along.setColorAt(1, QColor(0, 14, 247));
            break;
        // GradientD is drawn here.
        default:
            along.setColorAt(0, QColor(156, 252, 0));
            along.setColorAt(1, QColor(0, 146, 32));
            break;
        }
        painter.fillRect(area, along);
    }
    if (gradient != gradientNone)
        drawGloss(painter);
}

void Meter::drawGloss(QPainter& painter) const
{
    const QRectF area = barArea();
    // The shade's radius is the bar's whole longer side, so the bar's ends, half that distance
    // from the centre, get only about half of it.
    QRadialGradient shade(area.toRect().center(), std::max(area.width(), area.height()));
    shade.setColorAt(0, QColor(255, 255, 255, 0));
    shade.setColorAt(1, QColor(50, 50, 50, 255));
    painter.fillRect(area, shade);
    if (textValue(WIDGET_APPEARANCE_GRADIENTSTYLE) == gradientRightToLeft) {
        QLinearGradient highlight(area.right(), area.y(), area.x() + area.width() / 2, area.y());
        highlight.setColorAt(0, QColor(230, 230, 230, 178));
        highlight.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(area, highlight);
    } else {
        QLinearGradient highlight(area.x(), area.y(), area.x(), area.y() + area.height() / 2);
        highlight.setColorAt(0, QColor(230, 230, 230, 178));
        highlight.setColorAt(0.08, QColor(255, 255, 255, 50));
        highlight.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(area, highlight);
    }
}

void Meter::drawScale(QPainter& painter) const
{
    const int length = meterLength();
    const ScalePainter::Bar bar {m_direction, widgetWidth(), widgetHeight(), m_margin, alongExtent() - m_margin,
                                 length,      barOffset(), barWidth()};
    const auto placed = [&](const std::map<int, std::string>& marks) {
        ScalePainter::Marks shown;
        // A mark goes through the same conversion as a value, so the lit part ends exactly at the
        // mark of the value shown. The positions were checked when loadValueTables collected them.
        for (const auto& [position, text] : marks)
            shown.push_back({positionOf(length - levelOffsetOfValue(m_table->values()[std::size_t(position)])), text});
        return shown;
    };
    ScalePainter(*this, m_scaleFont, &m_pictureWaiter)
        .paint(painter, bar, placed(m_majorMarks), placed(m_middleMarks), placed(m_minorMarks));
}

// ---- Delegates ----

QPoint Meter::statusIndicatorPosition(StatusIndicator*)
{
    // The icon's anchor is the top right corner outside the border: a width of 60 with a border of
    // 3 gives (63, -3).
    const int extent = borderExtent();
    return {widgetWidth() + extent, -extent};
}

void Meter::statusIndicatorChanged()
{
    // The scale's texts are not measured again: only the icon changes.
    showStatusIcon();
}
