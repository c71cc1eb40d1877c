/*
 * Holds the colour, image, expansion mode and visibility of a page background and paints them
 * through one cached layer. The values start from the property table's defaults, change through
 * propertyChanged, singly or in bulk from applyProperties, and are read back through value and
 * getProperties. When the item is painted, the layer cache gets a function that runs the painter,
 * and the painter has this object as its delegate for the current values. A changed value needs
 * refresh, because the layer would otherwise go on showing its old pixels.
 */
#include "View/Page/Background.h"

#include "Model/PropertyKeyTable.h"
#include "Model/PropertyKeys.h"
#include "View/Utility/Properties/ColourFunctions.h"

#include <QPainter>

namespace {

// A key without a row gives an empty boost::any, so the lookup never dereferences end().
boost::any tableDefault(DictionaryType::Key key)
{
    const PropertyKeyTable& table = Common::propertyKeyTable();
    const auto row = table.find(key);
    return row == table.end() ? boost::any() : row->second.defaultValue;
}

ImageTypeIDPair readImage(const boost::any& value)
{
    return ImageTypeIDPair::fromPair(anyCastStringIntPairOrEmpty(value));
}

std::string readExpansionMode(const boost::any& value)
{
    const std::string mode = anyCastStringOrEmpty(value);
    // The fallback keeps m_expansionMode from ever being empty; propertyChanged keeps the same
    // rule by ignoring an empty mode.
    return mode.empty() ? "ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT" : mode;
}

} // namespace

Background::Background(const QRectF& rect)
    : m_rect(rect)
    , m_color(Common::colorFromDictionary(anyCastDictionaryOrEmpty(tableDefault(PAGE_BACKGROUND_COLOR))))
    , m_image(readImage(tableDefault(PAGE_BACKGROUND_IMAGE)))
    , m_expansionMode(readExpansionMode(tableDefault(PAGE_BACKGROUND_IMAGEEXPANSIONMODE)))
    , m_imageVisible(anyCastBoolOrFalse(tableDefault(PAGE_BACKGROUND_IMAGEVISIBLE)))
    , m_painter(this)
{
}

Background::~Background() = default;

void Background::applyProperties(const DictionaryType& properties)
{
    // While this is false, propertyChanged only stores. A dictionary with all four background keys
    // thus causes one refresh at the end instead of four.
    m_ready = false;
    // The page dictionary also carries keys for other code, such as the page size; propertyChanged
    // drops them in its default case.
    properties.forEachFirstValue([this](Key key, const boost::any& value) { propertyChanged(key, 0, value); });
    m_ready = true;
    refresh();
}

DictionaryType Background::getProperties() const
{
    DictionaryType properties;
    for (const Key key : {PAGE_BACKGROUND_COLOR, PAGE_BACKGROUND_IMAGEEXPANSIONMODE, PAGE_BACKGROUND_IMAGEVISIBLE,
                          PAGE_BACKGROUND_IMAGE})
        properties.set(key, 0, value(key));
    return properties;
}

boost::any Background::value(Key key) const
{
    switch (key) {
    case PAGE_BACKGROUND_COLOR:
        return Common::colorDictionaryFromQColor(m_color);
    case PAGE_BACKGROUND_IMAGEEXPANSIONMODE:
        return m_expansionMode;
    case PAGE_BACKGROUND_IMAGEVISIBLE:
        return m_imageVisible;
    case PAGE_BACKGROUND_IMAGE:
        return m_image.toPair();
    default:
        // A foreign key yields an any holding the int 0, not an empty any.
        return 0;
    }
}

void Background::propertyChanged(Key key, int /*index*/, const boost::any& value)
{
    switch (key) {
    case PAGE_BACKGROUND_COLOR:
        m_color = Common::colorFromDictionary(anyCastDictionaryOrEmpty(value));
        break;
    case PAGE_BACKGROUND_IMAGEEXPANSIONMODE: {
        const std::string mode = anyCastStringOrEmpty(value);
        if (!mode.empty())
            m_expansionMode = mode;
        break;
    }
    case PAGE_BACKGROUND_IMAGEVISIBLE:
        m_imageVisible = anyCastBoolOrFalse(value);
        break;
    case PAGE_BACKGROUND_IMAGE:
        m_image = readImage(value);
        break;
    default:
        // Leaves before the refresh below, so a foreign key costs no repaint.
        return;
    }
    if (m_ready)
        refresh();
}

void Background::refresh()
{
    m_painter.update();
    // Must happen before the next paint, or that paint would copy the old pixels. The update()
    // after it only schedules the repaint.
    m_layer.invalidate();
    update();
}

QPainterPath Background::backgroundPath(PainterBackground*)
{
    QPainterPath path;
    path.addRect(m_rect);
    return path;
}

QRectF Background::backgroundRect(PainterBackground*)
{
    return m_rect;
}

QColor Background::backgroundColor(PainterBackground*)
{
    return m_color;
}

std::string Background::gradientStyle(PainterBackground*)
{
    return "ID_RESSTR_LISTS_GRADIENT_NONE";
}

std::string Background::imageExpansionMode(PainterBackground*)
{
    return m_expansionMode;
}

ImageTypeIDPair Background::backgroundImage(PainterBackground*)
{
    return m_image;
}

bool Background::isBackgroundImageVisible(PainterBackground*)
{
    return m_imageVisible;
}

bool Background::isPressed(PainterBackground*)
{
    return false;
}

void Background::pictureLanded(PainterBackground*)
{
    update();
}

QRectF Background::boundingRect() const
{
    // The rectangle is fixed at construction, so the scene never has to be told of a geometry
    // change; Page makes a new Background for a new size.
    return m_rect;
}

void Background::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The whole page background is one static layer: a value change
    // repaints a few widgets over it by copying its pixels.
    m_layer.paint(painter, m_rect, [this](QPainter& layer) { m_painter.paint(&layer); });
}
