/*
 * Turns transport records into a row of buttons and passes presses, moves and releases on them to
 * the delegate. A record for index 0 decides which buttons exist and builds the painter; the touch
 * methods then ask that painter for the id under the point, update the highlight and report the
 * id. The painter in turn asks this object for its colour and rectangle, which come from the
 * delegate.
 */
#include "View/Widgets/SDTransportWidget.h"

#include "View/Widgets/ITransportDelegate.h"
#include "View/Widgets/PainterTransportButtons.h"
#include "View/Widgets/WidgetKeys.h"

const std::vector<SDTransportWidget::ButtonKind>& SDTransportWidget::buttonKinds()
{
    // Flags 1..7 of a record: play, pause, stop, prev, next, repeat, shuffle.
    static const std::vector<ButtonKind> kinds = {
        {7, ":/images/widget_device_icon/transport/Repeat.svg", 6},
        {3, ":/images/widget_device_icon/transport/Prev.svg", 4},
        {0, ":/images/widget_device_icon/transport/Play.svg", 1},
        {1, ":/images/widget_device_icon/transport/Pause.svg", 2},
        {2, ":/images/widget_device_icon/transport/Stop.svg", 3},
        {4, ":/images/widget_device_icon/transport/Next.svg", 5},
        {8, ":/images/widget_device_icon/transport/Shuffle.svg", 7},
    };
    return kinds;
}

SDTransportWidget::SDTransportWidget(ITransportDelegate* delegate)
    : m_delegate(delegate)
{
}

// Defined here, where PainterTransportButtons is a complete type, because the unique_ptr has to
// delete it.
SDTransportWidget::~SDTransportWidget() = default;

void SDTransportWidget::paint(QPainter* painter)
{
    if (m_painter)
        m_painter->paint(painter);
}

int SDTransportWidget::buttonAt(const QPointF& point) const
{
    return m_painter ? m_painter->buttonAt(point) : -1;
}

void SDTransportWidget::pressAt(const QPointF& point)
{
    if (!m_painter)
        return;
    const int id = buttonAt(point);
    m_lastPressedId = id;
    m_painter->setButtonState(id, 1);
    m_delegate->buttonPressed(id);
}

void SDTransportWidget::moveAt(const QPointF& point)
{
    if (!m_painter)
        return;
    const int id = buttonAt(point);
    // Cleared first, so sliding off the pressed button puts its highlight out and sliding back
    // onto it lights it again.
    m_painter->clearPressed();
    if (id == m_lastPressedId)
        m_painter->setButtonState(id, 1);
    m_delegate->buttonMoved(id);
}

void SDTransportWidget::releaseAt(const QPointF& point)
{
    if (!m_painter)
        return;
    const int id = buttonAt(point);
    m_painter->clearPressed();
    m_delegate->buttonReleased(id);
}

void SDTransportWidget::refresh()
{
    if (m_painter)
        m_painter->update();
}

void SDTransportWidget::transportInfoChanged(int index, const DictionaryType& record)
{
    if (index != 0)
        return;
    std::vector<TransportButton> row;
    for (const ButtonKind& kind : buttonKinds()) {
        // The flag keys must be consecutive: Shuffle has flag 7, so it is read from TransportFlag1
        // + 6.
        if (anyCastBoolOrFalse(record.get(DictionaryType::Key(WidgetKey::TransportFlag1 + kind.flag - 1))))
            row.emplace_back(kind.id, 0, kind.iconPath);
    }
    // The whole painter is replaced, so a highlight held by the former one does not carry over.
    m_painter = std::make_unique<PainterTransportButtons>(this, std::move(row));
    refresh();
}

QColor SDTransportWidget::transportButtonsColor(PainterTransportButtons*)
{
    return m_delegate->buttonColor();
}

QRectF SDTransportWidget::transportButtonsRect()
{
    return m_delegate->transportRect();
}
