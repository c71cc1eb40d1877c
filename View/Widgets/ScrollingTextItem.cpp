#include "View/Widgets/ScrollingTextItem.h"

#include <QPropertyAnimation>

ScrollingTextItem::ScrollingTextItem(QGraphicsItem* parent)
    : QGraphicsTextItem(parent)
    , m_animation(std::make_unique<QPropertyAnimation>(this, "x"))
{
    m_animation->setLoopCount(1);
    connect(m_animation.get(), &QAbstractAnimation::finished, this, [this] {
        if (m_scrolling)
            startNextPhase();
    });
}

ScrollingTextItem::~ScrollingTextItem()
{
    m_animation->stop();
}

void ScrollingTextItem::reset()
{
    m_scrolling = false;
    m_animation->stop();
    setPlainText(QString());
    m_phase = Rest;
}

void ScrollingTextItem::show(const QString& text, const QRectF& box, double textWidth)
{
    if (toPlainText() != text)
        setPlainText(text);
    const bool boxChanged = box != m_box || textWidth != m_textWidth;
    m_box = box;
    m_textWidth = textWidth;
    // A box without width has nothing to scroll through.
    const bool scroll = !text.isEmpty() && box.width() > 0 && box.width() < textWidth;
    if (!scroll) {
        m_scrolling = false;
        m_animation->stop();
        setPos(box.topLeft());
        return;
    }
    if (boxChanged && m_scrolling) {
        // The line's box moved or resized: begin again from the rest phase.
        m_animation->stop();
        m_phase = Rest;
    }
    m_scrolling = true;
    setY(box.top());
    startNextPhase();
}

void ScrollingTextItem::startNextPhase()
{
    if (m_animation->state() != QAbstractAnimation::Stopped || toPlainText().isEmpty())
        return;
    const double left = m_box.left();
    switch (m_phase) {
    case ScrollOut:
        m_animation->setDuration(int(m_textWidth / m_box.width() * scrollInMs));
        m_animation->setStartValue(left);
        m_animation->setEndValue(left - m_textWidth);
        m_phase = ScrollIn;
        break;
    case ScrollIn:
        m_animation->setDuration(scrollInMs);
        m_animation->setStartValue(left + m_box.width());
        m_animation->setEndValue(left);
        m_phase = Rest;
        break;
    case Rest:
        m_animation->setDuration(restMs);
        m_animation->setStartValue(left);
        m_animation->setEndValue(left);
        m_phase = ScrollOut;
        break;
    }
    m_animation->start();
}
