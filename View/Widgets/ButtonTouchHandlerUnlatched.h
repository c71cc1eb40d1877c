#pragma once

#include "View/Widgets/ButtonTouchHandler.h"

// Acts on the press and again when the touch ends or leaves the button
// (whichever comes first, once per touch); shows the on look while held over
// the button and the off look otherwise. GUI thread.
class ButtonTouchHandlerUnlatched : public ButtonTouchHandler
{
public:
    using ButtonTouchHandler::ButtonTouchHandler;

    void press() override;
    void move(const QPoint& scenePoint) override;
    void release() override;
    void refresh() override { showState(); }

private:
    void showState();

    bool m_releaseReported = true;
};
