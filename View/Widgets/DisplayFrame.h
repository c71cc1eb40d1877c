#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <mutex>
#include <vector>

class IDisplayFrameClient;
class IDisplayFrameListener;
class IFrameClock;

// The one place where device values cross from the controller's threads to
// the GUI, at most once per display frame.
//
// A binding keeps only the latest value per parameter (latest wins) and
// schedules itself here when its first pending value arrives; every
// scheduled binding is handed its values together at the next frame, so a
// burst of thousands of notifications costs one hand-over, one widget update
// and one repaint per frame, and the last value always arrives. Widgets do
// nothing for this: ControlParameter does it for every kind of widget.
//
// After each hand-over the listeners (the page views) repaint what it
// changed, in the same pass of the event loop.
//
// Frames are paced by the frame's own timer (the first frame after a quiet
// spell is handed over on the next pass of the event loop, later ones no
// sooner than one frame interval after the previous one), or by an
// installed IFrameClock.
//
// Lives on the GUI thread (the application's thread), whichever thread makes
// it. schedule() may be called from any thread; everything else is for the
// GUI thread.
class DisplayFrame : public QObject
{
public:
    // 60 frames per second.
    static constexpr std::chrono::milliseconds frameInterval {16};

    static DisplayFrame& instance();

    DisplayFrame();
    ~DisplayFrame() override;

    // Any thread: the client's takeFrame() runs at the next frame. A client
    // scheduled again before its frame is handed over once.
    void schedule(IDisplayFrameClient* client);
    // GUI thread: the client is never called again for what it scheduled
    // (before it is destroyed). Safe during a hand-over.
    void cancel(IDisplayFrameClient* client);
    // GUI thread: hands every pending value over now. The clock calls it at
    // each frame; a hand-over that runs inside another one waits for the
    // next frame.
    void deliver();

    // Not owned; nullptr returns to the frame's own timer. GUI thread.
    void setClock(IFrameClock* clock);
    // Not owned; told after every hand-over until removed. GUI thread.
    void addListener(IDisplayFrameListener* listener);
    void removeListener(IDisplayFrameListener* listener);
    // Whether values wait for a frame.
    bool hasPending() const;

protected:
    bool event(QEvent* event) override;

private:
    void requestFrame();
    void frameRequested();

    mutable std::mutex m_lock;
    std::vector<IDisplayFrameClient*> m_pending;
    bool m_requested = false;
    IFrameClock* m_clock = nullptr;

    // GUI thread only.
    std::vector<IDisplayFrameClient*> m_delivering;
    std::vector<IDisplayFrameListener*> m_listeners;
    bool m_inDelivery = false;
    QTimer m_timer;
    std::chrono::steady_clock::time_point m_lastFrame;
};
