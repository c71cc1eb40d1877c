#pragma once

#include <QPoint>

// Turns the pointer events a button control receives into the touch state
// the button shows and the moments its control acts. Every button control
// owns one. GUI thread.
class IButtonTouchHandler
{
public:
    virtual ~IButtonTouchHandler() = default;
    virtual void press() = 0;
    // The pointer moved to a point in scene coordinates.
    virtual void move(const QPoint& scenePoint) = 0;
    virtual void release() = 0;
    // The control's state changed: show it again.
    virtual void refresh() = 0;
    // A press is held and the pointer is over the button.
    virtual bool isHeldInside() const = 0;
};
