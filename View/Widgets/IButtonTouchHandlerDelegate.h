#pragma once

#include "View/Widgets/ButtonState.h"

// A button control as its touch handler sees it: the state to show and the
// moments to act. GUI thread.
class IButtonTouchHandlerDelegate
{
public:
    virtual ~IButtonTouchHandlerDelegate() = default;
    virtual ButtonState state() const = 0;
    // The touch acts now.
    virtual void pressed() = 0;
    // The touch ended or left the button (unlatched handlers only).
    virtual void released() = 0;
};
