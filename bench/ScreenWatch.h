#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

typedef struct _XDisplay Display;

// Watches what an X server shows, from outside the program that draws it:
// a thread reads rows of the root window's pixels (XGetImage, one row every
// 1/kRows of the screen's height, across the whole width) about once a
// millisecond and keeps every sample that differs from the one before, with
// the CLOCK_MONOTONIC time at which the server answered it. A frame counts
// once the server holds its pixels, whatever the drawing program says of it.
//
// Use: start() just before the action, stop() once the screen has settled,
// then arrival() tells when the new picture had reached the screen.
class ScreenWatch
{
public:
    static constexpr int kRows = 16;

    explicit ScreenWatch(const std::string& display);
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    bool isOpen() const { return m_display != nullptr; }

    // Takes the first sample (the picture before) and starts sampling.
    void start();
    // Stops sampling; the last sample is the settled picture.
    void stop();
    // The CLOCK_MONOTONIC nanoseconds of the first sample in which at least
    // `share` of the pixels that differ between the first and the last
    // sample differ from the first: the new picture covers the screen where
    // it will stand (a few of its pixels, such as a value that a device
    // changes a moment later, may still be another colour than at the end).
    // -1 when nothing changed.
    long long arrival(double share) const;
    // The CLOCK_MONOTONIC nanoseconds of the first and of the last sample
    // that differs from the one before it: when the screen began and ended
    // changing. -1 when nothing changed.
    long long firstChange() const;
    long long lastChange() const;

private:
    struct Sample
    {
        long long at = 0;
        std::vector<std::uint32_t> pixels;
    };

    std::vector<std::uint32_t> read();
    void run();

    Display* m_display = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::vector<Sample> m_samples;
    std::thread m_thread;
    std::atomic<bool> m_stop {false};
};
