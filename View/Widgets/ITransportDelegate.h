#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

// What a transport panel offers its faces: the area and colour to draw in,
// its outline, and the button events of the pointer (button id, -1 for none).
// GUI thread.
class ITransportDelegate
{
public:
    virtual ~ITransportDelegate() = default;
    virtual QRectF transportRect() = 0;
    virtual QColor buttonColor() = 0;
    virtual QPainterPath transportPath(bool inset) = 0;
    virtual void buttonPressed(int id) = 0;
    virtual void buttonMoved(int id) = 0;
    virtual void buttonReleased(int id) = 0;
};
