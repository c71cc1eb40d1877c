#pragma once

#include <QColor>
#include <QPainterPath>

#include <string>

class IPainterBorderDelegate;
class QPainter;

// Draws the frame around a shaped page item: a band from 1 pixel inside the
// shape's edge to the border width outside it, in one colour (thick, solid)
// or as three bands of a third of the width each, white or black outside and
// inside with the border colour between (thin on white, thin on black).
// Follows the painter pattern of PainterBackground. GUI thread.
class PainterBorder
{
public:
    explicit PainterBorder(IPainterBorderDelegate* delegate);
    virtual ~PainterBorder();

    // For style NONE only the style is read; the rest keeps what it held.
    void update();
    void paint(QPainter* painter);
    // The shape with the part of the border drawn in fully opaque pixels
    // (all but its antialiased outer edge), when the border is drawn in an
    // opaque colour and is wider than that edge; else nothing. It holds
    // what lies inside the shape: opaque only over an opaque body.
    const QPainterPath& opaqueArea() const { return m_opaqueArea; }

private:
    void paintThinBorderBands(QPainter* painter) const;

    IPainterBorderDelegate* const m_delegate;
    std::string m_style;
    QPainterPath m_innerPath;
    QColor m_color;
    QColor m_secondColor;
    QPainterPath m_outerPath;
    QPainterPath m_middlePath;
    QPainterPath m_innerBandPath;
    QPainterPath m_opaqueArea;
};
