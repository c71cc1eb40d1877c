#pragma once

#include "Controller/UntrustedPicture.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>

#include <boost/thread/thread.hpp>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

// Decodes pictures off the GUI thread: one worker thread (started through
// Platform::ThreadLauncher with the first request) reads each picture
// through the bounded reader (Common::readPictureBytes), at the size it is
// shown and only the part kept, and hands it back to the thread that made
// the decoder, from its event loop, as an image in the format a pixmap
// takes as it is.
//
// The newest request is decoded first (what a page paints last lies on
// top); a request cancelled before its turn is never decoded. Finished
// pictures not yet drawn (waiting for the GUI thread, or handed over and
// waiting for their first paint, setHeldBack()) are held to
// kMaximumWaitingBytes: past that the worker hands over one picture at a
// time, each after the one before was taken. Destroying the
// decoder joins the worker; a decode in flight finishes first, its result
// is dropped. Lives on the GUI thread.
class PictureDecoder : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray bytes;
        QSize shownSize;
        Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio;
        QRect part;
    };
    struct Result
    {
        std::uint64_t id = 0;
        Common::PictureCheck check = Common::PictureCheck::Unreadable;
        QImage image;
    };
    using Landing = std::function<void(std::vector<Result>)>;

    static constexpr std::size_t kMaximumWaitingBytes = std::size_t(16) << 20;

    // `landing` runs on this thread with each batch of finished pictures.
    explicit PictureDecoder(Landing landing);
    ~PictureDecoder() override;
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Queues the request under `id`. False when no worker thread runs or
    // could be started: nothing is queued then.
    bool request(std::uint64_t id, Request request);
    // The request is not wanted any more: dropped if still queued.
    void cancel(std::uint64_t id);
    // Nothing queued, being decoded or waiting to land.
    bool isIdle() const;
    // The bytes of the pictures handed over that wait for their first
    // paint.
    void setHeldBack(std::size_t bytes);

Q_SIGNALS:
    // A batch of finished pictures has been handed over (for whoever waits
    // for pictures: the tests).
    void landed();

private:
    struct Job
    {
        std::uint64_t id = 0;
        Request request;
    };

    void run();
    // Hands the finished pictures to the landing, on this object's thread.
    // The worker asks for it by name: the queued call then holds no slot
    // object whose last reference the worker could drop after the GUI
    // thread ran it, through a count inside Qt that ThreadSanitizer cannot
    // see.
    Q_INVOKABLE void land();

    Landing m_landing;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    std::vector<Result> m_done;
    std::size_t m_doneBytes = 0;
    std::size_t m_heldBack = 0;
    bool m_busy = false;
    bool m_landingPosted = false;
    bool m_stop = false;
    boost::thread m_worker;
};
