#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// Holds work that can wait until the page is on the screen (an opened
// project's communication start) and runs it from the event loop once a
// page view has painted its next frame and the window system has taken
// that frame: the first frame of a page does not share the processor with
// the work, nor wait behind it. Work held while no page view paints (a
// hidden window, a dialog in front of the page) runs when `fallback` has
// passed instead. Newer work replaces work still held. GUI thread.
class FirstFrameGate : public QObject
{
public:
    explicit FirstFrameGate(std::chrono::milliseconds fallback, QObject* parent = nullptr);
    ~FirstFrameGate() override;

    void hold(std::function<void()> work);
    bool isHolding() const { return static_cast<bool>(m_held); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void release();

    std::function<void()> m_held;
    QTimer m_fallback;
};
