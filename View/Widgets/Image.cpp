/*
 * Draws a static shaped surface in three layers, each by its own painter that asks a delegate
 * member for the shape, the rectangle and the property values. Property changes and size changes
 * both end in refresh(), which updates the painters and the painted rectangle before it requests a
 * repaint, so paint() itself has nothing to work out.
 */
#include "View/Widgets/Image.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Geometry/GeometryFunctions.h"
#include "View/Utility/Geometry/ShapeFunctions.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/PainterBackground.h"
#include "View/Widgets/PainterBorder.h"
#include "View/Widgets/PainterText.h"

#include <QPainter>

Image::Image(const DictionaryType& properties, bool operate)
    : WidgetBase(nullptr, properties, operate)
    , m_surface(*this, [this](bool inset) { return shapePath(inset); }, [this] { return widgetRect(); })
    , m_textAnswers(*this, [this] { return shapePath(false); }, [this] { return widgetRect(); })
    , m_background(std::make_unique<PainterBackground>(&m_surface))
    , m_border(std::make_unique<PainterBorder>(&m_surface))
    , m_text(std::make_unique<PainterText>(&m_textAnswers))
{
    applyAllPropertyValues(properties);
    setGeometry(Common::geometryFromDictionary(properties));
    // refresh() returns early until this flag is set, so the calls above cannot update the
    // painters while properties are still being applied.
    m_initialised = true;
    refresh();
}

Image::~Image() = default;

void Image::propertyChanged(Key key, int index, const boost::any& value)
{
    // Stored first, because the painters updated by refresh() read the stored properties and not
    // this argument.
    setProperty(key, index, value);
    if (key == WIDGET_GENERAL_VISIBLE && m_operating)
        setVisible(anyCastBoolOrFalse(value));
    else if (key == WIDGET_APPEARANCE_EFFECTTYPE)
        applyShadowEffect(anyCastStringOrEmpty(value));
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
    setShadowMarginSteps(WidgetSurfaceDelegate::effectiveBorderWidth(*this));
    setPaintedRect(widgetRect(), {});
    QGraphicsItem::update(boundingRect());
}

void Image::geometryChanged(bool sizeChanged)
{
    if (sizeChanged)
        refresh();
}

void Image::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    // The order is the stacking: the fill covers the border where they overlap, and the text lies
    // on top of both.
    m_border->paint(painter);
    m_background->paint(painter);
    m_text->paint(painter);
}

QPainterPath Image::shapePath(bool inset) const
{
    return Common::shapePath(textValue(WIDGET_APPEARANCE_SHAPE), widgetRect(),
                             intValue(WIDGET_APPEARANCE_CORNERRADIUS), inset,
                             Common::toQString(textValue(WIDGET_APPEARANCE_SHAPEPOINTS)));
}
