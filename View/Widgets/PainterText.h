#pragma once

#include "View/Widgets/CachedLabel.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTextOption>

class IPainterTextDelegate;
class QPainter;

// Draws an item's inner text inside its shape, upright or turned by 90
// degrees either way, wrapped at word boundaries (or anywhere inside a word
// too long for a line) and cut to the lines that fit. Only the part of a
// long text the lines can show is measured; the text is laid out once and
// drawn from that layout until it changes. Follows the painter pattern of
// PainterBackground. GUI thread.
class PainterText
{
public:
    enum class Direction { Upright, Plus90, Minus90 };

    // The margin inside the text rectangle that the cut leaves free.
    static constexpr double InnerMargin = 5;

    explicit PainterText(IPainterTextDelegate* delegate);
    virtual ~PainterText();

    // A text that is not visible reads nothing else.
    void update();
    // Only the text changed (a new value shown): reads and cuts the text
    // alone, keeping the font, colour, rectangle and shape last read.
    void updateText();
    void paint(QPainter* painter);

    // The text as drawn, already cut (for tests and tools).
    const QString& shownText() const { return m_text; }

private:
    QString elidedText(const QString& text) const;
    // Keeps the text laid out in the rectangle it is drawn into: the item's
    // own, or for a turned text the same area turned about its centre.
    void showText();

    IPainterTextDelegate* const m_delegate;
    bool m_visible = false;
    QColor m_color;
    QFont m_font;
    QPainterPath m_clipPath;
    QRectF m_rect;
    QString m_text;
    QTextOption m_option;
    Direction m_direction = Direction::Upright;
    CachedLabel m_label;
};
