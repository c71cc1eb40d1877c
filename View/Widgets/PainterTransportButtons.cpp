/*
 * Splits the delegate's rectangle into equal cells, renders each button's icon in a normal and a
 * pressed tint, and maps points back to button ids. update() computes the cell width and icon size
 * that both paint() and buttonAt() rely on, so it must run first and again when the colour or
 * rectangle changes. Drawing and hit testing count from the origin and take only the width and
 * height of the rectangle.
 */
#include "View/Widgets/PainterTransportButtons.h"

#include "View/Widgets/IPainterTransportButtonsDelegate.h"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

PainterTransportButtons::PainterTransportButtons(IPainterTransportButtonsDelegate* delegate,
                                                 std::vector<TransportButton> buttons)
    : m_delegate(delegate)
    , m_buttons(std::move(buttons))
{
}

PainterTransportButtons::~PainterTransportButtons() = default;

void PainterTransportButtons::update()
{
    m_color = m_delegate->transportButtonsColor(this);
    m_rect = m_delegate->transportButtonsRect();
    const double count = static_cast<double>(m_buttons.size());
    const double width = m_rect.width();
    // Guards both divisions. The zero cell width otherwise carries through: the icon side becomes
    // 0, the pixmaps stay null, paint() skips them and buttonAt() answers -1.
    const bool usable = count > 0 && width > 0;
    m_buttonsPerPixel = usable ? count / width : 0;
    m_cellWidth = usable ? width / count : 0;
    // The icon takes 65% of the shorter cell side: four buttons in 200 by 40 give cells 50 wide
    // and icons of 26.
    const float side = 0.65f * std::min(static_cast<float>(m_cellWidth), static_cast<float>(m_rect.height()));
    m_iconSize = QSizeF(std::max(side, 0.0f), std::max(side, 0.0f));
    renderButtonPixmaps();
}

void PainterTransportButtons::renderButtonPixmaps()
{
    for (TransportButton& button : m_buttons) {
        button.normalPixmap = renderTintedSvg(button.iconPath, m_iconSize, m_color);
        button.pressedPixmap = renderTintedSvg(button.iconPath, m_iconSize, m_color.darker(130));
    }
}

QPixmap PainterTransportButtons::renderTintedSvg(const std::string& path, const QSizeF& size, const QColor& color)
{
    // Only the pixmap is capped. For an icon side of 1500 it is 1024 square while m_iconSize stays
    // 1500, which is how paint() knows it has to scale.
    const QSize pixels = size.boundedTo(QSizeF(largestIconSide, largestIconSide)).toSize();
    if (pixels.isEmpty())
        return {};
    QPixmap pixmap(pixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer svg(QString::fromStdString(path));
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    // Set only after the icon is rendered: this mode scales the colour by the alpha already in the
    // pixmap, so on a still transparent one it would leave nothing.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRect(QRect(-1, -1, pixels.width() + 1, pixels.height() + 1));
    return pixmap;
}

void PainterTransportButtons::paint(QPainter* painter)
{
    painter->save();
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const TransportButton& button = m_buttons[i];
        const QPixmap& shown = button.pressed ? button.pressedPixmap : button.normalPixmap;
        if (shown.isNull())
            continue;
        const QSize side = m_iconSize.toSize();
        // Centres the icon in its cell: with cells of 50 and icons of 26, button 1 starts at 50 +
        // 12 = 62.
        const int x = static_cast<int>(double(i) * m_cellWidth + (m_cellWidth - side.width()) / 2);
        const int y = static_cast<int>((m_rect.height() - side.height()) / 2);
        if (shown.size() == side) {
            painter->drawPixmap(x, y, shown);
        } else {
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawPixmap(QRect(QPoint(x, y), side), shown);
        }
    }
    painter->restore();
}

int PainterTransportButtons::buttonAt(const QPointF& point) const
{
    const int n = static_cast<int>(m_buttons.size());
    if (n == 0 || m_cellWidth <= 0)
        return -1;
    // The cast rounds towards zero, so a point slightly left of the row still gives 0; the strict
    // comparison with `left` below rejects it.
    const int i = static_cast<int>(point.x() * m_buttonsPerPixel);
    if (i < 0 || i >= n)
        return -1;
    // A tenth of the cell is dead on either side, so neighbouring buttons never touch. With cells
    // of 50 by 40 and icons of 26, button 1 answers between 55 and 95 across and between 13 and 27
    // down.
    const int margin = static_cast<int>(m_cellWidth * 0.1);
    const int left = static_cast<int>(i * m_cellWidth + margin);
    const int right = static_cast<int>((i + 1) * m_cellWidth - margin);
    const int top = static_cast<int>((m_rect.height() - m_iconSize.width() * 0.5) * 0.5);
    const int bottom = static_cast<int>(m_rect.height() - top);
    const bool inside = left < point.x() && point.x() < right && top < point.y() && point.y() < bottom;
    return inside ? m_buttons[static_cast<std::size_t>(i)].id : -1;
}

bool PainterTransportButtons::setButtonState(int id, int state)
{
    // If ids repeat, only the first button with the id changes. Both looks are already rendered,
    // so the state just selects which one the next paint() shows.
    const auto found = std::find_if(m_buttons.begin(), m_buttons.end(),
                                    [id](const TransportButton& button) { return button.id == id; });
    if (found == m_buttons.end())
        return false;
    found->pressed = state;
    return true;
}

void PainterTransportButtons::clearPressed()
{
    for (TransportButton& button : m_buttons)
        button.pressed = 0;
}
