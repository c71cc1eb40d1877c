#pragma once

#include "View/Widgets/TransportButton.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

class IPainterTransportButtonsDelegate;
class QPainter;

// Draws a row of equal-width icon buttons (a player's transport controls)
// from SVG icons tinted in one colour, each in a normal or a darker pressed
// look, and tells which button lies under a point. Follows the painter
// pattern of PainterBackground; the owner drives the pressed states. A row
// without buttons or without width draws nothing and hits nothing. GUI thread.
class PainterTransportButtons
{
public:
    PainterTransportButtons(IPainterTransportButtonsDelegate* delegate, std::vector<TransportButton> buttons);
    virtual ~PainterTransportButtons();

    // Re-reads colour and rectangle and renders every button's two pixmaps.
    void update();
    void paint(QPainter* painter);

    // The id of the button whose touch band holds the point, or -1.
    int buttonAt(const QPointF& point) const;
    // False when no button has the id.
    bool setButtonState(int id, int state);
    void clearPressed();

    const std::vector<TransportButton>& buttons() const { return m_buttons; }
    double iconSide() const { return m_iconSize.width(); }

    // The SVG file rendered over a transparent pixmap of the size, every
    // painted pixel then taking the colour with its own alpha. The pixmap is
    // at most largestIconSide pixels a side, more than a screen's height: a
    // larger icon is drawn from it scaled, so a widget's size never decides
    // how much memory its icons take.
    static QPixmap renderTintedSvg(const std::string& path, const QSizeF& size, const QColor& color);
    static constexpr int largestIconSide = 1024;

private:
    void renderButtonPixmaps();

    IPainterTransportButtonsDelegate* const m_delegate;
    QColor m_color;
    QSizeF m_iconSize;
    QRectF m_rect;
    double m_buttonsPerPixel = 0;
    double m_cellWidth = 0;
    std::vector<TransportButton> m_buttons;
};
