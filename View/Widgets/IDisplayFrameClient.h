#pragma once

// What waits in the display frame for its next hand-over: a binding that
// holds the latest device values of its parameter.
class IDisplayFrameClient
{
public:
    virtual ~IDisplayFrameClient() = default;
    // GUI thread, once per frame in which the client was scheduled: hand
    // what is pending to the widget.
    virtual void takeFrame() = 0;
};
