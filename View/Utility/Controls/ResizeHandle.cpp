/*
 * Resizes a window from one strip or corner of its border. A left press records the pointer and
 * the target's position and size; later moves compute the geometry from that start, not from the
 * previous step, so clamping does not add up. The handle's type decides the cursor, the layout
 * policy, which edges follow the pointer and whether the target also moves. The target is not
 * owned and may be null, in which case presses and moves do nothing.
 */
#include "View/Utility/Controls/ResizeHandle.h"

#include "View/Utility/Geometry/ScreenScaling.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

Qt::CursorShape cursorFor(ResizeHandle::Type type)
{
    switch (type) {
    case ResizeHandle::Top:
    case ResizeHandle::Bottom: return Qt::SizeVerCursor;
    case ResizeHandle::Right:
    case ResizeHandle::Left:
    case ResizeHandle::TitleRowRight:
    case ResizeHandle::TitleRowLeft: return Qt::SizeHorCursor;
    case ResizeHandle::TopRight:
    case ResizeHandle::BottomLeft: return Qt::SizeBDiagCursor;
    case ResizeHandle::TopLeft:
    case ResizeHandle::BottomRight: return Qt::SizeFDiagCursor;
    }
    return Qt::ArrowCursor;
}

QSizePolicy policyFor(ResizeHandle::Type type)
{
    switch (type) {
    case ResizeHandle::Top:
    case ResizeHandle::Bottom:
    case ResizeHandle::TitleRowRight:
    case ResizeHandle::TitleRowLeft: return QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    case ResizeHandle::Right:
    case ResizeHandle::Left: return QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    default: return QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
}

bool alwaysBlack(ResizeHandle::Type type)
{
    return type == ResizeHandle::TopRight || type == ResizeHandle::TopLeft || type == ResizeHandle::TitleRowRight
        || type == ResizeHandle::TitleRowLeft;
}

} // namespace

ResizeHandle::ResizeHandle(QWidget* parent, QWidget* target, Type type)
    : ResizeHandle(parent, target, type, QColor(0, 0, 0, 255), 5)
{
}

ResizeHandle::ResizeHandle(QWidget* parent, QWidget* target, Type type, const QColor& colour, int thickness)
    : QWidget(parent), m_type(type), m_target(target)
{
    // The widget has no size hint of its own, so this scaled minimum is what gives a fixed
    // direction its thickness.
    const int side = Common::scaledSize(thickness);
    setMinimumSize(side, side);
    setSizePolicy(policyFor(type));
    setColour(colour);
}

void ResizeHandle::setColour(const QColor& colour)
{
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(alwaysBlack(m_type) ? QColor(0, 0, 0, 255) : colour));
    setPalette(palette);
    setAutoFillBackground(true);
}

// The title-row handles have a fixed vertical policy, so their height comes from this minimum.
void ResizeHandle::setTitleRowHeight(int height)
{
    setMinimumHeight(height);
}

void ResizeHandle::enterEvent(QEvent* event)
{
    // Override cursors form a stack: this push needs the matching restore in leaveEvent.
    QApplication::setOverrideCursor(QCursor(cursorFor(m_type)));
    QWidget::enterEvent(event);
}

void ResizeHandle::leaveEvent(QEvent* event)
{
    QApplication::restoreOverrideCursor();
    QWidget::leaveEvent(event);
}

void ResizeHandle::mousePressEvent(QMouseEvent* event)
{
    if (!m_target || event->button() != Qt::LeftButton)
        return;
    // Global coordinates, because the handle itself can shift while the window is resized.
    m_pressPosition = event->globalPos();
    m_targetPosition = m_target->pos();
    m_targetSize = m_target->size();
}

// Must name the same types for which dragGeometry computes a position; for the others that
// position is ignored.
bool ResizeHandle::movesTarget() const
{
    return m_type == Top || m_type == Left || m_type == TitleRowLeft || m_type == TopRight || m_type == TopLeft
        || m_type == BottomLeft;
}

// The deltas are press minus current position, so dragging up or left is positive. Needs a
// non-null target.
ResizeHandle::Geometry ResizeHandle::dragGeometry(int dx, int dy) const
{
    const QSize minimum = m_target->minimumSize();
    const QPoint p0 = m_targetPosition;
    const QSize s0 = m_targetSize;
    Geometry g {m_target->pos(), s0, true};
    switch (m_type) {
    case Top:
        // Height 400, minimum 300, dragged down 120: 280 is not above 300, so the move is dropped
        // and the window is not pushed downwards.
        g = {QPoint(p0.x(), p0.y() - dy), QSize(s0.width(), s0.height() + dy), s0.height() + dy > minimum.height()};
        break;
    case Bottom: g.size = QSize(s0.width(), s0.height() - dy); break;
    case Right:
    case TitleRowRight: g.size = QSize(s0.width() - dx, s0.height()); break;
    case Left:
    case TitleRowLeft:
        g = {QPoint(p0.x() - dx, p0.y()), QSize(s0.width() + dx, s0.height()), s0.width() + dx > minimum.width()};
        break;
    case TopRight:
        g = {QPoint(p0.x(), p0.y() - dy), QSize(s0.width() - dx, s0.height() + dy), true};
        break;
    case TopLeft: g = {QPoint(p0.x() - dx, p0.y() - dy), QSize(s0.width() + dx, s0.height() + dy), true}; break;
    case BottomRight: g.size = QSize(s0.width() - dx, s0.height() - dy); break;
    case BottomLeft: g = {QPoint(p0.x() - dx, p0.y()), QSize(s0.width() + dx, s0.height() - dy), true}; break;
    }
    // A corner keeps working while either dimension is above its minimum, so one axis can still be
    // resized when the other has reached its limit.
    if (m_type == TopRight || m_type == TopLeft || m_type == BottomLeft)
        g.applies = g.size.height() > minimum.height() || g.size.width() > minimum.width();
    // A corner that reaches the minimum keeps the opposite edge where it was.
    if ((m_type == TopRight || m_type == TopLeft) && g.size.height() <= minimum.height())
        g.position.setY(p0.y() + s0.height() - minimum.height());
    // Left at 100, width 500, minimum 400, dragged right 150: the width would be 350, so x becomes
    // 100 + 500 - 400 = 200 and the right edge stays at 600.
    if ((m_type == TopLeft || m_type == BottomLeft) && g.size.width() <= minimum.width())
        g.position.setX(p0.x() + s0.width() - minimum.width());
    return g;
}

void ResizeHandle::mouseMoveEvent(QMouseEvent* event)
{
    // Compares the whole button set, so holding a second button as well suspends the resizing.
    if (!m_target || event->buttons() != Qt::LeftButton)
        return;
    const QPoint position = event->globalPos();
    Geometry g = dragGeometry(m_pressPosition.x() - position.x(), m_pressPosition.y() - position.y());
    if (!g.applies)
        return;
    const QSize minimum = m_target->minimumSize();
    // Right and bottom drags always apply, so this is where they are held at the minimum.
    g.size = g.size.expandedTo(minimum);
    m_target->resize(g.size);
    if (movesTarget())
        m_target->move(g.position);
    Q_EMIT resized();
}
