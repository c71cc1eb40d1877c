#pragma once

#include "View/Widgets/IButtonTouchHandlerDelegate.h"
#include "View/Widgets/IWidgetControl.h"

#include <functional>
#include <memory>

class ButtonTouchHandlerLatched;
class IWidget;

// The control of the system-monitor tile: a touch released inside the tile
// (after the tile's confirmation question, when it has one) opens the
// monitoring service's web page in a modal dialog, once the machine's
// graphics are found able to show it; otherwise an error box says so. The
// dialog's parent is the first view that shows the tile, or none. It binds
// no parameter and sends nothing. GUI thread.
class SystemMonitorControl : public IWidgetControl, public IButtonTouchHandlerDelegate
{
public:
    // Whether the machine can show the web page.
    using GraphicsCheck = std::function<bool()>;

    explicit SystemMonitorControl(IWidget* widget);
    ~SystemMonitorControl() override;

    // The check every tile uses (the OpenGL probe by default); an empty
    // function restores the default. For tests on machines without OpenGL.
    static void setGraphicsCheck(GraphicsCheck check);

    void handlePress(const QPointF& point) override;
    void handleMove(const QPointF& point) override;
    void handleRelease(const QPointF& point) override;
    void setValue(int) override {}

    // The tile's touch state is always one of the off looks.
    ButtonState state() const override { return ButtonState(false); }
    // Opens the web page.
    void pressed() override;
    void released() override {}

private:
    IWidget* const m_widget;
    std::unique_ptr<ButtonTouchHandlerLatched> m_touchHandler;
};
