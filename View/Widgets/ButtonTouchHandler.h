#pragma once

#include "View/Widgets/IButtonTouchHandler.h"

#include <string>

class IButtonTouchHandlerDelegate;
class IWidget;

// What both touch handlers share: whether a press is held and whether the
// pointer is over the button, the hit test, and writing the touch state to
// the button. GUI thread.
class ButtonTouchHandler : public IButtonTouchHandler
{
public:
    ButtonTouchHandler(IButtonTouchHandlerDelegate* delegate, IWidget* widget);

    // Flips `pointerInside` when the hit test of the point differs; true when
    // it flipped. Nothing unless a press is held.
    bool followPointer(const QPoint& scenePoint);
    bool isHeldInside() const override { return heldInside(); }

protected:
    // The widget's rectangle from its position and size properties; both
    // edges count, so the right and bottom edges reach one pixel beyond.
    bool containsPoint(const QPoint& scenePoint) const;
    void writeTouchState(const std::string& state);
    bool heldInside() const { return m_held && m_pointerInside; }

    IButtonTouchHandlerDelegate* const m_delegate;
    IWidget* const m_widget;
    bool m_pointerInside = false;
    bool m_held = false;
};
