/*
 * Samples rows of the root window on a thread of its own and afterwards works out when the picture
 * changed. start() stores the first picture and launches run(), which appends each changed one;
 * stop() joins the thread. The samples have no lock, so the three time queries belong after
 * stop().
 */
#include "ScreenWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <ctime>

namespace {

long long monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

ScreenWatch::ScreenWatch(const std::string& display) : m_display(XOpenDisplay(display.c_str()))
{
    if (!m_display)
        return;
    m_width = DisplayWidth(m_display, DefaultScreen(m_display));
    m_height = DisplayHeight(m_display, DefaultScreen(m_display));
}

ScreenWatch::~ScreenWatch()
{
    // The thread reads through the display, so it has to end before the connection closes.
    stop();
    if (m_display)
        XCloseDisplay(m_display);
}

std::vector<std::uint32_t> ScreenWatch::read()
{
    std::vector<std::uint32_t> pixels;
    pixels.reserve(std::size_t(m_width) * kRows);
    const Window root = DefaultRootWindow(m_display);
    for (int row = 0; row < kRows; ++row) {
        // The middle of each of the kRows bands: at height 1080, row 0 reads y = 33 and row 15
        // reads y = 1046.
        const int y = (2 * row + 1) * m_height / (2 * kRows);
        XImage* image = XGetImage(m_display, root, 0, y, unsigned(m_width), 1, AllPlanes, ZPixmap);
        // A row that could not be fetched is filled with zeros, which keeps all samples equally
        // long; arrival() compares them index by index.
        for (int x = 0; x < m_width; ++x)
            pixels.push_back(image ? std::uint32_t(XGetPixel(image, x, 0)) : 0u);
        if (image)
            XDestroyImage(image);
    }
    return pixels;
}

void ScreenWatch::start()
{
    // Joins a thread still running from an earlier start() before its samples are cleared.
    stop();
    m_samples.clear();
    if (!m_display)
        return;
    // Taken before the thread exists, so run() always has a last sample to compare with.
    m_samples.push_back({monotonicNanoseconds(), read()});
    m_stop = false;
    m_thread = std::thread([this] { run(); });
}

void ScreenWatch::stop()
{
    if (!m_thread.joinable())
        return;
    m_stop = true;
    m_thread.join();
}

void ScreenWatch::run()
{
    while (!m_stop) {
        std::vector<std::uint32_t> pixels = read();
        // The server answered the last row's request just now: the sample
        // shows what it held by then.
        const long long at = monotonicNanoseconds();
        if (pixels != m_samples.back().pixels)
            m_samples.push_back({at, std::move(pixels)});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

long long ScreenWatch::arrival(double share) const
{
    if (m_samples.size() < 2)
        return -1;
    const std::vector<std::uint32_t>& before = m_samples.front().pixels;
    const std::vector<std::uint32_t>& after = m_samples.back().pixels;
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i])
            changed.push_back(i);
    }
    // The screen may have changed and then returned to its first picture, which leaves no pixel to
    // wait for.
    if (changed.empty())
        return -1;
    for (const Sample& sample : m_samples) {
        std::size_t differing = 0;
        for (const std::size_t i : changed)
            differing += sample.pixels[i] != before[i] ? 1 : 0;
        // With a share of 0.9 and 200 changed pixels, the first sample with at least 180 differing
        // counts. They need not have their final colour yet.
        if (double(differing) >= share * double(changed.size()))
            return sample.at;
    }
    return -1;
}

long long ScreenWatch::firstChange() const
{
    // Sample 0 is the starting picture, so sample 1 is the first change.
    return m_samples.size() < 2 ? -1 : m_samples[1].at;
}

long long ScreenWatch::lastChange() const
{
    return m_samples.size() < 2 ? -1 : m_samples.back().at;
}
