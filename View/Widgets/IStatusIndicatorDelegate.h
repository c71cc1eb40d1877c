#pragma once

#include <QPoint>

class StatusIndicator;

// The widget that shows a StatusIndicator. GUI thread.
class IStatusIndicatorDelegate
{
public:
    virtual ~IStatusIndicatorDelegate() = default;
    // The point that becomes the icon's lower-left corner, in item
    // coordinates: the widget's top-right corner outside its border.
    virtual QPoint statusIndicatorPosition(StatusIndicator* indicator) = 0;
    // The status changed: re-read the position and repaint.
    virtual void statusIndicatorChanged() = 0;
};
