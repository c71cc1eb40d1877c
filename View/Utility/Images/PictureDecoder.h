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
#include <functional>
#include <mutex>
#include <vector>

// Decodes pictures off the GUI thread: one worker thread (started through
// Platform::ThreadLauncher with the first request) reads each picture
// through the bounded reader (Common::readPictureBytes), at the size it is
// shown and only the part kept, and hands it back to the thread that made
// the decoder, from its event loop, as an image in the format a pixmap
// takes as it is. A request may ask only for the size the picture
// declares.
//
// The request of the highest priority is decoded first, the newest among
// equals (what a page paints last lies on top); a request cancelled before
// its turn is never decoded, and one cancelled while it is decoded never
// lands. Finished pictures not yet drawn (waiting for the GUI thread, or
// handed over and waiting for their first paint, setHeldBack()) are held
// to kMaximumWaitingBytes: past that the worker hands over one picture at
// a time, each after the one before was taken. Destroying the decoder
// joins the worker; a decode in flight finishes first, its result is
// dropped. Lives on the GUI thread.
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
        // Higher first; the newest first among equals.
        std::int64_t priority = 0;
    };
    struct Result
    {
        std::uint64_t id = 0;
        Common::PictureCheck check = Common::PictureCheck::Unreadable;
        QImage image;
        // The size the picture declares, where its header was read (also
        // for a picture refused for its size).
        QSize declared;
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
    // Queues a request for the size the picture declares only (its result
    // has no image; Ok with `declared` set, or why not), at the highest
    // priority: what waits for it lays out nothing without it.
    bool requestDeclaredSize(std::uint64_t id, QByteArray bytes);
    // The request is not wanted any more: dropped if still queued, and its
    // result dropped if it is being decoded or waits to land.
    void cancel(std::uint64_t id);
    // Nothing queued, being decoded or waiting to land.
    bool isIdle() const;
    // The bytes of the finished pictures not yet handed over.
    std::size_t finishedBytes() const;
    // The bytes of the pictures handed over that wait for their first
    // paint.
    void setHeldBack(std::size_t bytes);

Q_SIGNALS:
    // A batch of finished pictures has been handed over (for whoever waits
    // for pictures: the tests).
    void landed();
    // The worker finished something while no landing was on its way; the
    // decoder's own (queued to land()).
    void finished(QPrivateSignal);

private:
    struct Job
    {
        std::uint64_t id = 0;
        // The order of the requests, for the newest among equals.
        std::uint64_t order = 0;
        bool declaredOnly = false;
        Request request;
    };

    bool enqueue(Job job);
    // Drops the queued job, or the result of the one decoded or finished,
    // of the id; under the lock.
    void dropJob(std::uint64_t id);
    void run();
    // Hands the finished pictures to the landing, on this object's thread.
    void land();

    Landing m_landing;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Job> m_queue;
    std::uint64_t m_order = 0;
    std::vector<Result> m_done;
    std::size_t m_doneBytes = 0;
    std::size_t m_heldBack = 0;
    // The request being decoded (0: none), and whether it was cancelled
    // meanwhile.
    std::uint64_t m_current = 0;
    bool m_currentCancelled = false;
    bool m_landingPosted = false;
    bool m_stop = false;
    boost::thread m_worker;
};
