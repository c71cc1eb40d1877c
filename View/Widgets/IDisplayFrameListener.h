#pragma once

// What the display frame tells after each hand-over: a view that shows the
// widgets repaints what the frame changed at once, so that a value is on
// screen within the frame that handed it over.
class IDisplayFrameListener
{
public:
    virtual ~IDisplayFrameListener() = default;
    // GUI thread, after every client of the frame has taken its values.
    virtual void frameHandedOver() = 0;
};
