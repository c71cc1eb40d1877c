/*
 * Draws the monitoring status as a coloured, captioned tile and passes touches on to its control.
 * Status slots and property changes both end in stored values, which the painters fetch back
 * through the delegates' source functions when they are updated. Before the tile is initialised,
 * changes are only stored, and initialised() then brings the painters up to date in one go. The
 * subscription to the monitoring client starts when an operated tile enters a scene and lasts
 * until the tile is destroyed.
 */
#include "View/Widgets/SystemMonitor.h"

#include "Model/PropertyKeys.h"
#include "View/Monitoring/QZMSClientFacade.h"
#include "View/Utility/Geometry/ShapeFunctions.h"
#include "View/Utility/Styles/GraphicsDropShadowEffectEx.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/ButtonState.h"
#include "View/Widgets/PainterBackground.h"
#include "View/Widgets/PainterBorder.h"
#include "View/Widgets/PainterLabel.h"
#include "View/Widgets/PainterText.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {

const char* const statusNormal = "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_SYSTEMMONITOR_STATUSNORMAL";
const char* const statusWarning = "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_SYSTEMMONITOR_STATUSWARNING";
const char* const statusError = "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_SYSTEMMONITOR_STATUSERROR";
const char* const statusFault = "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_SYSTEMMONITOR_STATUSFAULT";
const char* const statusUnknown = "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_SYSTEMMONITOR_STATUSUNKNOWN";
const char* const statusOffline = "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_SYSTEMMONITOR_STATUSOFFLINE";
const QColor grey(153, 153, 153, 255);
const char* const effectNone = "ID_RESSTR_LISTS_EFFECT_NONE";

} // namespace

// The painters get the addresses of the delegates, which the class declares before them: they are
// built earlier and destroyed later than the painters that use them. Keep that order when adding
// members.
SystemMonitor::SystemMonitor(const DictionaryType& properties, bool operate)
    : WidgetBase(nullptr, properties, operate)
    , m_statusTextId(QString::fromLatin1(statusOffline))
    , m_statusColor(grey)
    , m_surface(*this, [this](bool inset) { return outline(inset); }, [this] { return boundingRect(); })
    , m_textAnswers(*this, [this] { return outline(false); }, [this] { return boundingRect(); })
    , m_background(std::make_unique<PainterBackground>(&m_surface))
    , m_border(std::make_unique<PainterBorder>(&m_surface))
    , m_text(std::make_unique<PainterText>(&m_textAnswers))
    , m_labelAnswers(*this, [this] { return QSize(widgetWidth(), widgetHeight()); })
    , m_label(std::make_unique<PainterLabel>(&m_labelAnswers))
{
    // The status gives the colour; the tile shows no picture and takes the
    // pressed look while held.
    m_surface.setColorSource([this] { return m_statusColor; });
    m_surface.setWithoutImage();
    m_surface.setPressedSource([this] { return m_touchState == ButtonTouchState::OffPressed; });
    // The word of the status, always shown.
    m_textAnswers.setTextSource([this] { return Common::tr(m_statusTextId); });
    m_textAnswers.setAlwaysVisible();
    // Comes last, so that the painters and their sources are in place when the properties are
    // applied.
    applyInitialProperties(properties);
}

SystemMonitor::~SystemMonitor()
{
    // Without this the client would keep a pointer to a destroyed tile. A tile that never
    // subscribed has nothing to undo.
    if (m_monitoring)
        m_monitoring->unsubscribe(this);
    // Released here by hand, while the painters and delegates still exist, instead of in member
    // order.
    m_control.reset();
}

void SystemMonitor::propertyChanged(Key key, int index, const boost::any& value)
{
    // Stored first, because the refresh below reads the tile's current values.
    assignOrStore(key, index, value);
    if (key == WIDGET_BUTTONSTATE) {
        m_touchState = anyCastStringOrEmpty(value);
        // The pressed look changes the shadow around the tile too.
        refresh(m_operating);
        return;
    }
    // Applied only while operating, so a tile set invisible is not hidden by this on a page being
    // edited.
    if (key == WIDGET_GENERAL_VISIBLE && m_operating)
        setVisible(anyCastBoolOrFalse(value));
    else if (key == WIDGET_APPEARANCE_EFFECTTYPE)
        applyEffect(anyCastStringOrEmpty(value));
    refresh();
}

void SystemMonitor::becameOnline()
{
    // Being connected says nothing yet about the system's health, so the tile stays grey until
    // systemOverallStatusChanged() brings a severity.
    showStatus(statusUnknown, grey);
}

void SystemMonitor::becameOffline()
{
    showStatus(statusOffline, grey);
}

void SystemMonitor::systemOverallStatusChanged(QZCentre::EFaultSeverity status)
{
    switch (status) {
    case QZCentre::Normal:
        showStatus(statusNormal, QColor(34, 181, 115, 255));
        return;
    case QZCentre::Warning:
        showStatus(statusWarning, QColor(252, 238, 33, 255));
        return;
    case QZCentre::Error:
        showStatus(statusError, QColor(251, 176, 59, 255));
        return;
    case QZCentre::Fault:
        showStatus(statusFault, QColor(249, 128, 128, 255));
        return;
    default:
        showStatus(statusUnknown, grey);
        return;
    }
}

// The status changes the tile's colour and word only: its border and
// caption stay as laid out.
void SystemMonitor::showStatus(const char* textId, const QColor& color)
{
    // Both values are set before the painters update, since the colour and text sources read them.
    // Before initialisation that is enough: the first refresh picks them up.
    m_statusTextId = QString::fromLatin1(textId);
    m_statusColor = color;
    if (!m_initialised)
        return;
    m_background->update();
    m_text->updateText();
    update(boundingRect());
}

void SystemMonitor::refresh(bool wholeScene)
{
    if (!m_initialised)
        return;
    m_background->update();
    m_border->update();
    m_text->update();
    m_label->update();
    // The cast gives null when the tile has no effect. The shadow's margin follows the border
    // width, so it is set again on each refresh.
    if (auto* shadow = dynamic_cast<Common::GraphicsDropShadowEffectEx*>(graphicsEffect()))
        shadow->setMarginSteps(WidgetSurfaceDelegate::effectiveBorderWidth(*this));
    if (wholeScene && scene())
        scene()->update();
    else
        update(boundingRect());
}

// Qt deletes the previous effect when another, or null, is set, and the item owns the new one. The
// area drawn changes with the effect, hence the geometry notice beforehand. The new shadow gets
// its margin from the refresh that follows in propertyChanged().
void SystemMonitor::applyEffect(const std::string& effectId)
{
    prepareGeometryChange();
    if (effectId == effectNone)
        setGraphicsEffect(nullptr);
    else
        setGraphicsEffect(new Common::GraphicsDropShadowEffectEx(effectId));
}

// Switches the effect off rather than removing it, so the same shadow returns after the touch. A
// tile without an effect is left alone.
void SystemMonitor::setShadowShown(bool shown)
{
    if (QGraphicsEffect* effect = graphicsEffect())
        effect->setEnabled(shown);
}

void SystemMonitor::geometryChanged(bool sizeChanged)
{
    if (sizeChanged)
        refresh();
}

QRectF SystemMonitor::boundingRect() const
{
    return widgetRect();
}

void SystemMonitor::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The order matters: the border covers the edge of the background, and the word and caption
    // lie on top.
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    m_background->paint(painter);
    m_border->paint(painter);
    m_text->paint(painter);
    m_label->paint(painter);
}

void SystemMonitor::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The buttons are compared for equality, so a left press with another button held is refused
    // too. Ignoring the press keeps the item from grabbing the mouse, so the moves and release of
    // that touch do not come here.
    if (!m_operating || !m_control || event->buttons() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_control->handlePress(event->scenePos());
    setShadowShown(false);
}

void SystemMonitor::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_operating || !m_control) {
        event->ignore();
        return;
    }
    const QPointF scenePoint = event->scenePos();
    // The conversion cuts off fractions toward zero: (10.7, -3.9) is passed on as (10, -3).
    m_control->handleMove(QPointF(int(scenePoint.x()), int(scenePoint.y())));
    // The control gets scene coordinates, but this test needs item coordinates. The shadow returns
    // while the pointer is outside the tile's rectangle and goes again when it comes back in.
    setShadowShown(!boundingRect().contains(event->pos()));
}

void SystemMonitor::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_operating || !m_control) {
        event->ignore();
        return;
    }
    m_control->handleRelease(event->scenePos());
    setShadowShown(true);
}

QVariant SystemMonitor::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // This change is also reported when the item leaves a scene, when scene() is null. The null
    // test on the facade keeps a tile moved to another scene from subscribing twice.
    if (m_operating && change == ItemSceneHasChanged && scene() && !m_monitoring) {
        m_monitoring = &QZMSClientFacade::current();
        m_monitoring->subscribe(this);
    }
    return QGraphicsItem::itemChange(change, value);
}

// Built afresh from the current properties at each call, so a changed shape or corner radius needs
// no cached path to be reset. shape() uses the path without inset, so touches are tested against
// the outline and not the full rectangle.
QPainterPath SystemMonitor::outline(bool inset) const
{
    return Common::shapePath(textValue(WIDGET_APPEARANCE_SHAPE), boundingRect(),
                             intValue(WIDGET_APPEARANCE_CORNERRADIUS), inset,
                             Common::toQString(textValue(WIDGET_APPEARANCE_SHAPEPOINTS)));
}
