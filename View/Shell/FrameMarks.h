#pragma once

#include <QObject>

// Start-up marks for measuring the program from outside: when the
// environment variable KORVAN_FRAME_MARKS is set, writes one line to
// standard error once the code dialog has put its first frame on screen and
// once the first page has, and then stops watching:
//   frame dialog <monotonic ns> <process CPU ns> <peak resident KiB>
//   frame page <monotonic ns> <process CPU ns> <peak resident KiB>
// The monotonic clock is CLOCK_MONOTONIC, which a measuring program shares.
// A mark is written after the event that painted the frame has been handled,
// that is, after the window's backing store was flushed to the display.
// GUI thread.
class FrameMarks : public QObject
{
public:
    // Watches the application when the environment asks for marks; null
    // otherwise, and then nothing watches.
    static FrameMarks* installIfAsked(QObject* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FrameMarks(QObject* parent);
    void markAfterFlush(const char* what);

    bool m_dialogMarked = false;
    bool m_pageMarked = false;
};
