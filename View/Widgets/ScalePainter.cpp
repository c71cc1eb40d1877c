/*
 * Draws a scale from the widget's scale properties, which are read anew at every call. The
 * position property picks the sides, and each side is then drawn either as the scale picture or as
 * marks with texts. Coordinates along the bar come from the caller's marks, those across it from
 * the bar's offset and width. Texts fall outside the widget's rectangle, and textExtent() tells
 * the caller how much room they need there.
 */
#include "View/Widgets/ScalePainter.h"

#include "Model/ImageTypeIDPair.h"
#include "Model/PropertyKeys.h"
#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/WidgetBase.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

// Widget and font are kept by reference, so both must outlive the painter; a temporary font must
// not be passed.
ScalePainter::ScalePainter(const WidgetBase& widget, const QFont& font, const PictureWaiter* waiter)
    : m_widget(widget)
    , m_font(font)
    , m_waiter(waiter)
{
}

// With both sides shown, the texts go to the second side alone, so no value appears twice. A
// position that matches none of the three names draws nothing.
void ScalePainter::paint(QPainter& painter, const Bar& bar, const Marks& major, const Marks& middle,
                         const Marks& minor) const
{
    const std::string position = m_widget.textValue(WIDGET_SCALE_POSITION);
    if (position == "ID_RESSTR_LISTS_SCALEPOSITION_LEFT") {
        paintSide(painter, bar, false, true, major, middle, minor);
    } else if (position == "ID_RESSTR_LISTS_SCALEPOSITION_RIGHT") {
        paintSide(painter, bar, true, true, major, middle, minor);
    } else if (position == "ID_RESSTR_LISTS_SCALEPOSITION_BOTH") {
        paintSide(painter, bar, false, false, major, middle, minor);
        paintSide(painter, bar, true, true, major, middle, minor);
    }
}

double ScalePainter::textExtent(const std::map<int, std::string>& major,
                                const std::map<int, std::string>& middle) const
{
    if (!m_widget.boolValue(WIDGET_SCALE_VALUEVISIBLE) ||
        m_widget.textValue(WIDGET_SCALE_POSITION) == "ID_RESSTR_LISTS_SCALEPOSITION_NONE")
        return 0;
    const QFontMetrics metrics(m_font);
    int widest = 0;
    for (const auto* marks : {&major, &middle})
        for (const auto& mark : *marks)
            widest = std::max(widest, metrics.horizontalAdvance(Common::toQString(mark.second)));
    // Two pads because a text right of a vertical bar starts one pad out and its rectangle is one
    // pad wider than the text. With a widest text of 40, a pad of 12 and a height of 16 this gives
    // max(64, 18) = 64.
    return std::max(widest + 2 * metrics.horizontalAdvance(QLatin1Char('@')), metrics.height() + 2);
}

void ScalePainter::paintSide(QPainter& painter, const Bar& bar, bool secondSide, bool withTexts, const Marks& major,
                             const Marks& middle, const Marks& minor) const
{
    const int gap = bar.offset;
    const int lineWidth = m_widget.intValue(WIDGET_SCALE_WIDTH);
    const bool nearAtZero = bar.direction != 1;
    // The band is the strip of free space this side draws in, measured from the widget's top or
    // left edge. With offset 20 and barWidth 10, the second side starts at 30 for directions 0 and
    // 2, but at 0 for direction 1, where the sides are swapped.
    const int band = (secondSide == nearAtZero) ? bar.offset + bar.barWidth : 0;
    const ImageTypeIDPair picture =
        ImageTypeIDPair::fromPair(anyCastStringIntPairOrEmpty(m_widget.storedValue(WIDGET_SCALE_IMAGE)));
    const ImageTypeIDPair none;
    // A pair equal to a default-constructed one means that no picture is set.
    if (picture.type != none.type || picture.id != none.id) {
        // The picture instead of marks, stretched over the side's band; the
        // pictures are drawn for a vertical bar and turned for the others.
        // Decoded at the size the static layer shows it, for this drawing
        // only: the layer keeps its pixels (and, while it is decoded, waits
        // for it).
        if (bar.length <= 0 || gap <= 0)
            return;
        const QRectF area = bar.direction == 2 ? QRectF(band, bar.start, gap, bar.length)
                                               : QRectF(bar.start, band, bar.length, gap);
        const QTransform& world = painter.worldTransform();
        // The lengths of the transformed unit vectors give the scale even when the painter is
        // rotated. At a scale of 2, a 10 by 100 area asks for 20 by 200 pixels.
        QSizeF pixels(area.width() * std::hypot(world.m11(), world.m12()),
                      area.height() * std::hypot(world.m21(), world.m22()));
        // The picture is decoded upright and turned later, so a 200 by 20 target has to be
        // requested as 20 by 200.
        if (bar.direction != 2)
            pixels.transpose();
        const QSize size = pixels.toSize().expandedTo(QSize(1, 1));
        const ScaledPixmapRef decoded = QZCFileImagesCacheWithScale::instance().scaledPixmap(
            picture.type, picture.id, Qt::IgnoreAspectRatio, size.width(), size.height());
        if (decoded.isPending() && m_waiter)
            decoded.whenLanded(*m_waiter);
        if (!decoded || decoded->pixmap().isNull())
            return;
        QPixmap shown = decoded->pixmap();
        // The turn brings the picture's top edge to the maximum: to the right for direction 0, to
        // the left for direction 1.
        if (bar.direction != 2)
            shown = shown.transformed(QTransform().rotate(bar.direction == 0 ? 90 : -90));
        // This branch returns before painter.save(), so the hint it changes is put back by hand.
        const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(area, shown, QRectF(shown.rect()));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        return;
    }
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setFont(m_font);
    const QFontMetrics metrics(m_font);
    const int pad = metrics.horizontalAdvance(QLatin1Char('@'));
    const int textHeight = metrics.height();
    const bool texts = withTexts && m_widget.boolValue(WIDGET_SCALE_VALUEVISIBLE);
    const QColor textColor = m_widget.colorValue(WIDGET_SCALE_VALUEFONTCOLOR);
    const QColor markColor = m_widget.colorValue(WIDGET_SCALE_COLOR);
    const auto drawLine = [&](double at, double from, double extent, int width) {
        // A width of 0 must be skipped, since Qt would draw such a pen as a hairline. This happens
        // to middle marks at line width 1 and to minor marks at line widths 1 and 2.
        if (gap < lineWidth || width <= 0)
            return;
        painter.setPen(QPen(markColor, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        if (bar.direction == 2)
            painter.drawLine(QPointF(from, at), QPointF(from + extent, at));
        else
            painter.drawLine(QPointF(at, from), QPointF(at, from + extent));
    };
    const auto drawText = [&](double at, const std::string& text) {
        const QString shown = Common::toQString(text);
        const int width = metrics.horizontalAdvance(shown) + pad;
        QRectF rect;
        if (bar.direction == 2)
            rect = QRectF(secondSide ? bar.width + pad : -width, at - textHeight / 2, width, textHeight);
        else
            rect = QRectF(at, (secondSide == (bar.direction == 0)) ? bar.height + 2 : -textHeight - 2, width,
                          textHeight);
        painter.setPen(textColor);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, shown);
    };
    // Square caps lengthen a line by half its width at both ends, so the lines are shortened by
    // about as much.
    const int half = (lineWidth - 1) / 2;
    const auto drawMarks = [&](const Marks& marks, double from, double extent, int width, bool showTexts) {
        for (const Mark& mark : marks) {
            drawLine(mark.at, from, extent, width);
            if (showTexts && texts)
                drawText(mark.at, mark.text);
        }
    };
    // When the gap is too narrow for lines, the marks are still walked, because their texts can be
    // drawn all the same.
    if (!major.empty() || gap < lineWidth) {
        drawMarks(major, band + half, gap - 2 * half, lineWidth, true);
        // Middle and minor marks only where the bar is long enough for them.
        const int pixelSize = m_font.pixelSize();
        // Estimated room for a set of marks. For a 10 pixel font and 9 marks it is 140 on a
        // vertical bar and 330 on a horizontal one, where texts lie side by side.
        const auto extent = [&](std::size_t count) {
            return bar.direction == 2 ? pixelSize * int(count + 5) : pixelSize * int(count + 2) * 3;
        };
        const int middleExtent = extent(middle.size());
        if (middleExtent < bar.length) {
            // The three kinds share one centre line. For gap 24 and line width 6, major marks run
            // from 2 to 22 within the band, middle ones from 4 to 20 and minor ones from 7 to 17.
            drawMarks(middle, band + half / 2 + gap / 8, gap * 3 / 4 - half, lineWidth / 2, true);
            if (middleExtent + extent(minor.size()) < bar.length)
                drawMarks(minor, band + gap / 4 + half / 2, gap / 2 - half, lineWidth / 3, false);
        }
    } else {
        // Without major marks the scale is reduced to one line at either end of the bar.
        drawLine(bar.start, band + half, gap - 2 * half, lineWidth);
        drawLine(bar.end, band + half, gap - 2 * half, lineWidth);
    }
    painter.restore();
}
