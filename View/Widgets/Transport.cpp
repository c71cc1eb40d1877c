/*
 * Draws a media player's transport panel and turns mouse gestures on it into commands. Mouse
 * events go to the current face, which reports button ids back through buttonPressed, buttonMoved
 * and buttonReleased; the resulting id goes to the control. In the other direction the control
 * delivers player records and offline switches. Both faces live in m_templates and
 * m_currentTemplate only points at one of them, so changing faces needs no rebuilding.
 */
#include "View/Widgets/Transport.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Geometry/ShapeFunctions.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/ITransportTemplate.h"
#include "View/Widgets/OfflineTransportWidget.h"
#include "View/Widgets/PainterBackground.h"
#include "View/Widgets/PainterBorder.h"
#include "View/Widgets/PainterLabel.h"
#include "View/Widgets/PlayInfo.h"
#include "View/Widgets/SDTransportWidget.h"
#include "View/Widgets/StatusIndicator.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {

// The size in this text is only a start: fitPlaceholderFont() replaces it once it finds one that
// fits.
const char* const placeholderFontText = "Noto Sans CJK JP Regular,30,-1,5,50,0,0,0,0,0";

} // namespace

// The painters keep pointers to m_surface and m_labelAnswers, so those members must stay declared
// before them: they are then built earlier and destroyed later.
Transport::Transport(const DictionaryType& properties, bool operate)
    : WidgetBase(this, properties, operate)
    , m_surface(*this, [this](bool inset) { return outline(inset); }, [this] { return panelRect(); })
    , m_background(std::make_unique<PainterBackground>(&m_surface))
    , m_border(std::make_unique<PainterBorder>(&m_surface))
    , m_labelAnswers(*this, [this] { return QSize(widgetWidth(), widgetHeight()); })
    , m_label(std::make_unique<PainterLabel>(&m_labelAnswers))
    , m_placeholderFont(Common::fontFromString(QString::fromLatin1(placeholderFontText)))
{
    m_surface.setImageAlwaysVisible(true);
    applyInitialProperties(properties);
    if (!m_operating) {
        m_currentTemplate = templateFor(false);
    } else if (::isParameterAssigned(*this)) {
        // Both faces are made now: going offline or online only switches.
        templateFor(false);
        // An assigned panel starts on the offline face and stays there until the control reports
        // the device as reachable. An unassigned one keeps a null template and so paints only its
        // frame.
        m_currentTemplate = templateFor(true);
    }
    refresh();
}

Transport::~Transport()
{
    // The control goes first: it may still hold queued face switches.
    m_control.reset();
}

// Key 1 holds the offline face and key 0 the buttons. Entries are not removed while the panel
// lives, so the raw pointer returned stays valid that long.
ITransportTemplate* Transport::templateFor(bool offline)
{
    std::unique_ptr<ITransportTemplate>& face = m_templates[offline ? 1 : 0];
    if (!face) {
        if (offline)
            face = std::make_unique<OfflineTransportWidget>(this);
        else
            face = std::make_unique<SDTransportWidget>(this);
        face->refresh();
    }
    return face.get();
}

void Transport::propertyChanged(Key key, int index, const boost::any& value)
{
    // Stored first, because refresh() makes the painters and faces read the properties again.
    assignOrStore(key, index, value);
    // Applied only in operation, so a tile set to invisible can still be seen and edited on the
    // design canvas.
    if (key == WIDGET_GENERAL_VISIBLE && m_operating)
        setVisible(anyCastBoolOrFalse(value));
    refresh();
}

void Transport::refresh()
{
    // Calls that come before set-up is finished do nothing; initialised() calls refresh() again.
    if (!m_initialised)
        return;
    m_background->update();
    m_border->update();
    m_label->update();
    // The hidden face is refreshed too, which is why setOffline() only has to repaint.
    for (const auto& face : m_templates) {
        if (face.second)
            face.second->refresh();
    }
    updateStatusIndicatorPosition();
    // The scene repaints an item only within its bounding rectangle, so that
    // rectangle takes in the caption and the status icon beside the panel.
    setFramedPaintedRect(panelRect(), WidgetSurfaceDelegate::effectiveBorderWidth(*this), {&m_label->label()});
    update(boundingRect());
}

void Transport::geometryChanged(bool sizeChanged)
{
    if (sizeChanged)
        refresh();
    if (sizeChanged || m_operating)
        fitPlaceholderFont();
}

// Fits the word into the full width and 35% of the height: a 250 by 50 panel gives a box of 250 by
// 17, as 17.5 is cut. A result of zero or less leaves the font alone, since Qt accepts only
// positive pixel sizes.
void Transport::fitPlaceholderFont()
{
    const int size = PlayInfo::fitPixelSize(m_placeholderFont, QSize(widgetWidth(), int(0.35 * widgetHeight())),
                                            QStringLiteral("Transport"), widgetHeight());
    if (size > 0)
        m_placeholderFont.setPixelSize(size);
}

// Later steps paint over earlier ones, so the background has to come first and the caption and
// status icon last.
void Transport::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    m_background->paint(painter);
    m_border->paint(painter);
    if (m_operating) {
        if (m_currentTemplate)
            m_currentTemplate->paint(painter);
    } else {
        painter->setPen(QColor(213, 213, 213, 255));
        painter->setFont(m_placeholderFont);
        painter->drawText(panelRect(), Qt::AlignCenter, QStringLiteral("Transport"));
    }
    m_label->paint(painter);
    paintStatusIndicator(painter);
}

void Transport::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_operating) {
        // An ignored press passes on to whatever lies beneath and Qt does not make this item the
        // mouse grabber, which leaves dragging and selecting to the canvas.
        event->ignore();
        return;
    }
    if (m_currentTemplate)
        m_currentTemplate->pressAt(event->pos());
    update(boundingRect());
}

void Transport::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_operating) {
        event->ignore();
        return;
    }
    if (m_currentTemplate) {
        m_currentTemplate->moveAt(event->pos());
        // The pressed look follows the pointer.
        update(boundingRect());
    }
}

void Transport::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_operating) {
        event->ignore();
        return;
    }
    if (m_currentTemplate)
        m_currentTemplate->releaseAt(event->pos());
    update(boundingRect());
}

void Transport::buttonPressed(int id)
{
    m_pressedId = id;
}

// Leaving the button cancels the tap for good. Press 3, move to 4: the id becomes -1, and moving
// back to 3 does not restore it, because 3 differs from -1.
void Transport::buttonMoved(int id)
{
    if (id != m_pressedId)
        m_pressedId = -1;
}

void Transport::buttonReleased(int id)
{
    if (id != m_pressedId)
        m_pressedId = -1;
    // A cancelled tap is passed on as -1 too; the control drops negative ids.
    if (m_control)
        m_control->setValue(m_pressedId);
}

void Transport::transportInfoChanged(int index, const DictionaryType& record)
{
    templateFor(false)->transportInfoChanged(index, record);
    update(boundingRect());
}

void Transport::setOffline(bool offline)
{
    // Without an assignment the template stays null, so a status report cannot bring up a face.
    if (!::isParameterAssigned(*this))
        return;
    m_currentTemplate = templateFor(offline);
    // The faces are laid out already: only the drawing changes.
    update(boundingRect());
}

QPainterPath Transport::outline(bool inset) const
{
    return Common::shapePath(textValue(WIDGET_APPEARANCE_SHAPE), panelRect(),
                             intValue(WIDGET_APPEARANCE_CORNERRADIUS), inset,
                             Common::toQString(textValue(WIDGET_APPEARANCE_SHAPEPOINTS)));
}


QColor Transport::buttonColor()
{
    return colorValue(WIDGET_APPEARANCE_TRANSPORT_BUTTONCOLOR);
}
