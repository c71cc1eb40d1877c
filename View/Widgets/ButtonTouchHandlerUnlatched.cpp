/*
 * Runs a button that calls pressed() at once and released() from showState(), when it first finds
 * the button not held inside.
 */
#include "View/Widgets/ButtonTouchHandlerUnlatched.h"

#include "View/Widgets/IButtonTouchHandlerDelegate.h"

void ButtonTouchHandlerUnlatched::press()
{
    m_pointerInside = true;
    m_held = true;
    m_delegate->pressed();
    m_releaseReported = false;
    showState();
}

void ButtonTouchHandlerUnlatched::move(const QPoint& scenePoint)
{
    if (followPointer(scenePoint))
        showState();
}

void ButtonTouchHandlerUnlatched::release()
{
    m_held = false;
    showState();
}

void ButtonTouchHandlerUnlatched::showState()
{
    if (heldInside()) {
        writeTouchState(ButtonTouchState::OnPressed);
        return;
    }
    if (!m_releaseReported) {
        // Set before the call, so a refresh() from within released() does not report it twice.
        m_releaseReported = true;
        m_delegate->released();
    }
    writeTouchState(ButtonTouchState::OffReleased);
}
