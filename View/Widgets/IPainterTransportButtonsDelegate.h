#pragma once

#include <QColor>
#include <QRectF>

class PainterTransportButtons;

// What a PainterTransportButtons draws, asked by the painter at each update.
class IPainterTransportButtonsDelegate
{
public:
    virtual ~IPainterTransportButtonsDelegate() = default;
    virtual QColor transportButtonsColor(PainterTransportButtons* painter) = 0;
    // The row's area starting at (0, 0); only its size is used.
    virtual QRectF transportButtonsRect() = 0;
};
