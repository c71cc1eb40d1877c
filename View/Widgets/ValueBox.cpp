#include "View/Widgets/ValueBox.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Geometry/ShapeFunctions.h"
#include "View/Utility/Link/DeviceLink.h"
#include "View/Utility/Link/ValueTableLink.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/NearestValueIndex.h"
#include "View/Widgets/ValueTable.h"
#include "View/Widgets/PainterBackground.h"
#include "View/Widgets/PainterBorder.h"
#include "View/Widgets/PainterLabel.h"
#include "View/Widgets/PainterText.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetKeys.h"

#include <QPainter>

#include <algorithm>

ValueBox::ValueBox(const DictionaryType& properties, bool operate)
    : WidgetBase(this, properties, operate)
    , m_surface(*this, [this](bool inset) { return shapePath(inset); }, [this] { return boxRect(); })
    , m_textAnswers(*this, [this] { return shapePath(false); }, [this] { return boxRect(); })
    , m_labelAnswers(*this, [this] { return QSize(widgetWidth(), widgetHeight()); })
    , m_background(std::make_unique<PainterBackground>(&m_surface))
    , m_border(std::make_unique<PainterBorder>(&m_surface))
    , m_text(std::make_unique<PainterText>(&m_textAnswers))
    , m_label(std::make_unique<PainterLabel>(&m_labelAnswers))
{
    m_textAnswers.setTextSource([this] { return displayedText(); });
}

ValueBox::~ValueBox()
{
    m_label.reset();
    m_control.reset();
    m_text.reset();
    m_border.reset();
    m_background.reset();
}

void ValueBox::takeControl(WidgetControlPtr control)
{
    m_control = std::move(control);
    reloadParameterInfo();
}

void ValueBox::reloadParameterInfo()
{
    m_table = ValueTable::none();
    m_tableOneWay = false;
    m_unit.clear();
    m_currentIndex = 0;
    m_hasValue = false;
    m_behavior.clear();
    m_valueText.clear();
    const ValueTableLink& link = ValueTableLink::current();
    const int deviceId = intValue(WIDGET_CONTROL_DEVICEID);
    if (deviceId == 0 || !hasProperty(WIDGET_CONTROL_PARAMETERADDRESS)) {
        m_modelName.clear();
        m_parameterKey.clear();
        return;
    }
    m_modelName = DeviceLink::current().deviceModelText(static_cast<std::uint32_t>(deviceId));
    m_parameterKey = textValue(WIDGET_CONTROL_PARAMETERID);
    if (!hasParameter())
        return;
    m_behavior = link.behavior(m_modelName, m_parameterKey);
    if (m_behavior == "Standard") {
        m_table = ValueTable::ofParameter(link, m_modelName, m_parameterKey);
        m_tableOneWay = runsOneWay(m_table->values());
        m_unit = link.inputUnit(m_modelName, m_parameterKey);
    } else if (m_behavior == "Text") {
        m_valueText = parameterDisplayName(0);
    }
}

void ValueBox::propertyChanged(Key key, int index, const boost::any& value)
{
    if (key == WIDGET_PARAMETERASSIGNMENT) {
        assignParameter(index, anyCastDictionaryOrEmpty(value));
        // Every assignment loads the parameter again; only while an operated
        // box is being built is that left to the load after its control is
        // made, which comes last.
        if (m_initialised || !m_operating)
            reloadParameterInfo();
    } else {
        setProperty(key, index, value);
    }
    if (!m_operating) {
        refresh();
        return;
    }
    if (key == WIDGET_GENERAL_VISIBLE) {
        setVisible(anyCastBoolOrFalse(value));
    } else if (key == WidgetKey::Value && m_behavior == "Standard") {
        // A table without entries cannot place the value: nothing is shown.
        if (const auto nearest = nearestValueIndex(anyCastIntOrZero(value), m_table->values(), m_tableOneWay)) {
            // The text already shown is not laid out and painted again.
            if (!m_hasValue || *nearest != m_currentIndex) {
                m_currentIndex = *nearest;
                m_hasValue = true;
                showValue();
            }
            valueShown();
        }
        return;
    } else if (key == WIDGET_RAWVALUETEXT && m_behavior != "Text") {
        // Comes with every device value; only a text parameter shows it
        // (the others show their table's text): nothing to do.
        return;
    } else if (key == WIDGET_RAWVALUETEXT) {
        std::string text = anyCastStringOrEmpty(value);
        if (text != m_valueText) {
            m_valueText = std::move(text);
            showValue();
        }
        valueShown();
        return;
    }
    refresh();
}

QString ValueBox::displayedText() const
{
    std::string shown;
    if (hasParameter()) {
        if (m_behavior == "Standard" && m_hasValue && std::size_t(m_currentIndex) < m_table->texts().size())
            shown = m_table->texts()[std::size_t(m_currentIndex)] + m_unit;
        else if (m_behavior == "Text")
            shown = m_valueText;
    }
    if (shown.empty() && !m_operating)
        shown = textValue(WIDGET_TEXT_ONTEXT);
    return Common::toQString(shown);
}

void ValueBox::refresh()
{
    if (!m_initialised)
        return;
    m_background->update();
    m_border->update();
    m_staticLayer.invalidate();
    m_label->update();
    m_text->update();
    updateStatusIndicatorPosition();
    updatePaintedRect();
    update(boundingRect());
}

// The scene repaints an item only within its bounding rectangle, so that
// rectangle takes in the frame drawn around the box, the caption and the
// status icon beside it.
void ValueBox::updatePaintedRect()
{
    setFramedPaintedRect(boxRect(), WidgetSurfaceDelegate::effectiveBorderWidth(*this), {&m_label->label()});
}

// A device value changes only the text inside the box.
void ValueBox::showValue()
{
    if (!m_initialised)
        return;
    m_text->updateText();
    update(boxRect());
}

void ValueBox::geometryChanged(bool sizeChanged)
{
    if (sizeChanged)
        refresh();
}

void ValueBox::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    // The frame and the body change only with the properties: one cached
    // layer (with room for a frame drawn outside the box) under the text.
    const int frame = WidgetSurfaceDelegate::effectiveBorderWidth(*this) + 1;
    m_staticLayer.paint(painter, boxRect().adjusted(-frame, -frame, frame, frame), [this](QPainter& layer) {
        m_border->paint(&layer);
        m_background->paint(&layer);
    });
    m_text->paint(painter);
    paintStatusIndicator(painter);
    m_label->paint(painter);
}

QPainterPath ValueBox::shapePath(bool inset) const
{
    return Common::shapePath(textValue(WIDGET_APPEARANCE_SHAPE), boxRect(),
                             intValue(WIDGET_APPEARANCE_CORNERRADIUS), inset,
                             Common::toQString(textValue(WIDGET_APPEARANCE_SHAPEPOINTS)));
}
