#pragma once

// The pace of the display: what tells the display frame when the next frame
// is due. The program uses the frame's own timer; a test installs a clock it
// ticks by hand, so that it decides exactly when each frame happens.
class IFrameClock
{
public:
    virtual ~IFrameClock() = default;
    // Any thread: values wait for a frame. The clock answers, on the GUI
    // thread, with one DisplayFrame::deliver() at the next frame.
    virtual void requestFrame() = 0;
};
