/*
 * Decides for one widget whether input reaches it, and shows it as selected. The constructor reads
 * the widget's geometry, stacking and read-only state, and makes the pulse animation only where a
 * selection border applies. A press clears the scene's selection, selects this item and raises the
 * widget; losing the selection comes back through itemChange(), which undoes both the pulse and
 * the raise. While the animation runs, it drives setIntensity(), which asks for the repaint that
 * paint() answers.
 */
#include "View/Page/UserInputEventsFilter.h"

#include "Controller/ControllerFacade.h"
#include "Model/PropertyKeys.h"
#include "View/Utility/Geometry/GeometryFunctions.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Widgets/IWidget.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>

UserInputEventsFilter::UserInputEventsFilter(IWidget* widget) : m_widget(widget)
{
    const QRect geometry = Common::geometryFromDictionary(widget->getProperties());
    m_width = geometry.width();
    m_height = geometry.height();
    widget->graphicsItem()->setPos(geometry.topLeft());
    // Kept because a press overwrites the widget's Z value; itemChange() puts this one back.
    m_zOrder = anyCastIntOrZero(widget->value(WIDGET_GENERAL_ZORDER));
    setFlags(ItemIsSelectable | ItemIsFocusable);
    m_enabled = !anyCastBoolOrFalse(widget->value(WIDGET_GENERAL_READONLY));
    ControllerFacade& facade = Shell::facade();
    if (m_enabled && widget->isSelectable()
        && facade.isWidgetSelectionBorderEnabled(facade.getCurrentPanelAndPage().first)) {
        // The animation finds setIntensity() by the property's name, so this string has to match
        // the Q_PROPERTY.
        m_animation = std::make_unique<QPropertyAnimation>(this, "intensity");
        // Loops without end until itemChange() stops it. In each 2000 ms round the value falls to
        // 0.5 at 700 ms and 0.45 at 1000 ms, is back at 1.0 by 1700 ms and holds there.
        m_animation->setLoopCount(-1);
        m_animation->setDuration(2000);
        m_animation->setKeyValueAt(0, 1.0);
        m_animation->setKeyValueAt(0.35, 0.5);
        m_animation->setKeyValueAt(0.5, 0.45);
        m_animation->setKeyValueAt(0.85, 1.0);
        m_animation->setKeyValueAt(1.0, 1.0);
    }
    // Without its selection border it draws nothing: the page view then
    // counts only its widget's drawing.
    setFlag(ItemHasNoContents, !m_animation);
}

UserInputEventsFilter::~UserInputEventsFilter() = default;

void UserInputEventsFilter::setIntensity(double value)
{
    m_intensity = value;
    update();
}

QRectF UserInputEventsFilter::boundingRect() const
{
    return QRectF(0, 0, m_width, m_height);
}

QPainterPath UserInputEventsFilter::shape() const
{
    // Hit tests follow the widget's own outline, not the bounding rectangle.
    return m_widget->graphicsItem()->shape();
}

void UserInputEventsFilter::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_animation || !isSelected())
        return;
    // Truncated to a whole grey level: 1.0 gives 255 and the lowest key value, 0.45, gives 114.
    const int grey = static_cast<int>(m_intensity * 255);
    painter->save();
    QPen pen(QColor(grey, grey, grey, 255), 8);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(-8, -8, m_width + 16, m_height + 16));
    painter->restore();
}

void UserInputEventsFilter::passOrConsume(QEvent* event) const
{
    // Qt offers an ignored mouse press to the next item under the cursor, whereas an accepted one
    // ends here.
    if (m_enabled)
        event->ignore();
    else
        event->accept();
}

void UserInputEventsFilter::keyPressEvent(QKeyEvent* event)
{
    passOrConsume(event);
}

void UserInputEventsFilter::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Done first and for read-only widgets too: the item selected before, which may be this one,
    // gets its itemChange() and restores its widget before anything is raised here.
    if (scene())
        scene()->clearSelection();
    // The exact comparison leaves out a press made while another button is held.
    if (m_enabled && event->buttons() == Qt::LeftButton) {
        setSelected(true);
        if (m_animation)
            m_animation->start();
        m_widget->graphicsItem()->setZValue(kSelectedZValue);
    }
    passOrConsume(event);
}

void UserInputEventsFilter::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    passOrConsume(event);
}

void UserInputEventsFilter::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    passOrConsume(event);
}

void UserInputEventsFilter::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    passOrConsume(event);
}

QVariant UserInputEventsFilter::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Sent after the selection has changed, so the value is the new state; false means this item
    // has just lost it.
    if (change == ItemSelectedHasChanged && !value.toBool()) {
        if (m_animation)
            m_animation->stop();
        m_widget->graphicsItem()->setZValue(m_zOrder);
    }
    return QGraphicsItem::itemChange(change, value);
}
