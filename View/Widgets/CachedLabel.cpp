#include "View/Widgets/CachedLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

int CachedLabel::alignedX(const QRect& anchor, const std::string& alignment, int textWidth)
{
    if (alignment == "ID_RESSTR_LISTS_HALIGNMENT_CENTER")
        return anchor.left() + (anchor.width() - textWidth) / 2;
    if (alignment == "ID_RESSTR_LISTS_HALIGNMENT_RIGHT")
        return anchor.width() + anchor.left() - textWidth;
    return anchor.left();
}

int CachedLabel::alignedY(const QRect& anchor, const std::string& alignment, int textHeight)
{
    if (alignment == "ID_RESSTR_LISTS_VALIGNMENT_CENTER")
        return anchor.top() + (anchor.height() - textHeight) / 2;
    if (alignment == "ID_RESSTR_LISTS_VALIGNMENT_BOTTOM")
        return anchor.height() + anchor.top() - textHeight;
    return anchor.top();
}

QPoint CachedLabel::topLeft(const Inputs& in, const QSize& textSize)
{
    const QRect& r = in.anchor;
    const int w = textSize.width();
    const int h = textSize.height();
    if (in.position == "ID_RESSTR_LISTS_LABELPOSITION_TOP")
        return {alignedX(r, in.alignment, w), r.top() - h - in.margin};
    if (in.position == "ID_RESSTR_LISTS_LABELPOSITION_BOTTOM")
        return {alignedX(r, in.alignment, w), r.top() + r.height() + in.margin};
    if (in.position == "ID_RESSTR_LISTS_LABELPOSITION_RIGHT")
        return {r.left() + r.width() + in.margin, alignedY(r, in.alignment, h)};
    if (in.position == "ID_RESSTR_LISTS_LABELPOSITION_LEFT")
        return {r.left() - w - in.margin, alignedY(r, in.alignment, h)};
    if (in.position == "ID_RESSTR_LISTS_LABELPOSITION_CENTER")
        return {(r.width() - w) / 2 + r.left(), (r.height() - h) / 2 + r.top()};
    return {0, 0};
}

void CachedLabel::place(const Inputs& inputs, const QFont& font, const QSize& textSize)
{
    const int atWidth = QFontMetrics(font).horizontalAdvance(QLatin1Char('@'));
    m_font = font;
    m_text = inputs.text;
    m_color = inputs.color;
    m_rect = QRectF(topLeft(inputs, textSize), QSizeF(textSize.width() + atWidth, textSize.height()));
}

void CachedLabel::paint(QPainter* painter) const
{
    if (!m_visible)
        return;
    painter->save();
    painter->setPen(m_color);
    painter->setFont(m_font);
    painter->drawText(m_rect, m_text, QTextOption());
    painter->restore();
}
