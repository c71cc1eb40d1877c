#include "View/Widgets/Image.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Properties/ColourFunctions.h"
#include "View/Utility/Geometry/GeometryFunctions.h"
#include "View/Utility/Styles/GraphicsDropShadowEffectEx.h"
#include "View/Utility/Geometry/ShapeFunctions.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/PainterBackground.h"
#include "View/Widgets/PainterBorder.h"
#include "View/Widgets/PainterText.h"

#include <QPainter>

namespace {

const char* const effectNone = "ID_RESSTR_LISTS_EFFECT_NONE";

} // namespace

Image::Image(const DictionaryType& properties, bool operate)
    : WidgetBase(nullptr, properties)
    , m_operating(operate)
    , m_background(std::make_unique<PainterBackground>(this))
    , m_border(std::make_unique<PainterBorder>(this))
    , m_text(std::make_unique<PainterText>(this))
{
    applyAllPropertyValues(properties);
    setGeometry(Common::geometryFromDictionary(properties));
    m_initialised = true;
    refresh();
}

Image::~Image() = default;

void Image::propertyChanged(Key key, int index, const boost::any& value)
{
    setProperty(key, index, value);
    if (key == WIDGET_GENERAL_VISIBLE && m_operating)
        setVisible(anyCastBoolOrFalse(value));
    else if (key == WIDGET_APPEARANCE_EFFECTTYPE)
        applyEffect(anyCastStringOrEmpty(value));
    refresh();
}

// Painters are brought up to date once construction has applied every
// property, and after each later change.
void Image::refresh()
{
    if (!m_initialised)
        return;
    m_background->update();
    m_border->update();
    m_text->update();
    if (auto* shadow = dynamic_cast<Common::GraphicsDropShadowEffectEx*>(graphicsEffect()))
        shadow->setMarginSteps(effectiveBorderWidth());
    QGraphicsItem::update(boundingRect());
}

void Image::applyEffect(const std::string& effectId)
{
    prepareGeometryChange();
    if (effectId == effectNone) {
        setGraphicsEffect(nullptr);
        return;
    }
    if (auto* shadow = dynamic_cast<Common::GraphicsDropShadowEffectEx*>(graphicsEffect()))
        shadow->setEffect(effectId);
    else
        setGraphicsEffect(new Common::GraphicsDropShadowEffectEx(effectId));
}

int Image::effectiveBorderWidth() const
{
    if (textOf(WIDGET_APPEARANCE_BORDERSTYLE) == "ID_RESSTR_LISTS_BORDERSTYLE_NONE")
        return 0;
    return anyCastIntOrZero(storedValue(WIDGET_APPEARANCE_BORDERWIDTH));
}

float Image::aspectRatio() const
{
    return widgetHeight() == 0 ? 0.0f : static_cast<float>(widgetWidth()) / static_cast<float>(widgetHeight());
}

void Image::geometryChanged(bool sizeChanged)
{
    if (sizeChanged)
        refresh();
}

QRectF Image::boundingRect() const
{
    return widgetRect();
}

void Image::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    m_border->paint(painter);
    m_background->paint(painter);
    m_text->paint(painter);
}

QPainterPath Image::shapePath(bool inset) const
{
    return Common::shapePath(textOf(WIDGET_APPEARANCE_SHAPE), boundingRect(),
                             anyCastIntOrZero(storedValue(WIDGET_APPEARANCE_CORNERRADIUS)), inset,
                             Common::toQString(textOf(WIDGET_APPEARANCE_SHAPEPOINTS)));
}

std::string Image::textOf(Key key) const
{
    return anyCastStringOrEmpty(storedValue(key));
}

QColor Image::colorOf(Key key) const
{
    const auto* color = boost::any_cast<DictionaryType>(&storedValue(key));
    return color ? Common::colorFromDictionary(*color) : Common::colorFromDictionary(DictionaryType());
}

QColor Image::backgroundColor(PainterBackground*)
{
    return colorOf(WIDGET_APPEARANCE_ONCOLOR);
}

std::string Image::gradientStyle(PainterBackground*)
{
    return textOf(WIDGET_APPEARANCE_GRADIENTSTYLE);
}

std::string Image::imageExpansionMode(PainterBackground*)
{
    return textOf(WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE);
}

ImageTypeIDPair Image::backgroundImage(PainterBackground*)
{
    return ImageTypeIDPair::fromPair(anyCastStringIntPairOrEmpty(storedValue(WIDGET_APPEARANCE_BUTTON_ONIMAGE)));
}

bool Image::isBackgroundImageVisible(PainterBackground*)
{
    return anyCastBoolOrFalse(storedValue(WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE));
}

QColor Image::borderColor(PainterBorder*)
{
    return colorOf(WIDGET_APPEARANCE_BORDERCOLOR);
}

int Image::borderWidth(PainterBorder*)
{
    return anyCastIntOrZero(storedValue(WIDGET_APPEARANCE_BORDERWIDTH));
}

std::string Image::borderStyle(PainterBorder*)
{
    return textOf(WIDGET_APPEARANCE_BORDERSTYLE);
}

bool Image::isTextVisible(PainterText*)
{
    return anyCastBoolOrFalse(storedValue(WIDGET_TEXT_ONVISIBLE));
}

QColor Image::textColor(PainterText*)
{
    return colorOf(WIDGET_TEXT_ONCOLOR);
}

QString Image::textFont(PainterText*)
{
    return Common::toQString(textOf(WIDGET_TEXT_FONT));
}

QString Image::text(PainterText*)
{
    return Common::toQString(textOf(WIDGET_TEXT_ONTEXT));
}

std::string Image::textHorizontalAlignment(PainterText*)
{
    return textOf(WIDGET_TEXT_HALIGNMENT);
}

std::string Image::textVerticalAlignment(PainterText*)
{
    return textOf(WIDGET_TEXT_VALIGNMENT);
}

std::string Image::textDirection(PainterText*)
{
    return textOf(WIDGET_APPEARANCE_DIRECTION_2);
}
