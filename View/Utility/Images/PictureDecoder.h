#pragma once

#include "Pictures/PictureLimits.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>

#include <boost/thread/thread.hpp>

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Decodes pictures apart from the kiosk: a small pool of lanes, each a
// thread (started through Platform::ThreadLauncher with the first
// requests) that owns one picture helper process
// (Pictures::PictureHelperProcess). A lane takes the best request waiting,
// hands the bytes to its helper and reads back the pixels, at the size the
// picture is shown and only the part kept, in the format a pixmap takes
// as it is; the results land on the thread that made the decoder, from its
// event loop, in batches (picturesLanded()). A request may ask only for the size the picture
// declares. No picture byte is parsed in this process: the helper reads
// the header, and the answer is checked against the request (its id, its
// size, its pixel count) before a pixel of it is kept.
//
// A helper that passes the deadline of one picture, ends, crashes or
// answers anything malformed is killed (SIGKILL) and reaped: that picture
// is Unreadable (missing, and not asked again by the cache), and the next
// request starts a new helper; one found ended between pictures (killed
// from outside) is replaced before the next picture, which is not blamed.
// A helper that cannot be started answers Unavailable (missing for now).
// One slow picture holds only its own lane.
//
// The request of the highest priority is decoded first, the newest among
// equals (what a page paints last lies on top). Requests made while the
// decoder holds them (holdRequests(), a paint's) wait, taken by no lane,
// until it releases them or the event loop runs again, so that an idle
// lane starts the best of what a paint asked, not its first request; a
// request cancelled before
// its turn is never decoded, and one cancelled while it is decoded is
// ended (its helper killed and replaced, even when it had answered
// already) and never lands. Finished pictures not yet drawn (waiting for
// the GUI thread, or handed over and waiting for their first paint,
// setHeldBack()) are held to kMaximumWaitingBytes: past that the lanes
// hand over one picture at a time, each after the one before was taken.
// Destroying the decoder kills every helper and joins the lanes at once:
// it never waits for a decode. Lives on the GUI thread.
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
    static constexpr std::size_t kMaximumWaitingBytes = std::size_t(16) << 20;

    struct Options
    {
        // The lanes (each a helper); 0: the processors', between 2 and 4.
        int lanes = 0;
        // How long one picture may take, from its request written to its
        // answer read; past it the helper is killed. 0: the process's
        // (Pictures::PictureHelperProcess::deadline()).
        std::chrono::milliseconds deadline {0};
        // The helper program; empty: the process's
        // (Pictures::PictureHelperProcess::program()).
        std::string helper;
        // Runs on a lane each time its helper's exchange of request `id`
        // has ended (its answer read, or its failure met), before the lane
        // hands the result over (tests: a cancel that comes after the
        // answer).
        std::function<void(std::uint64_t id)> answered;
    };

    PictureDecoder();
    explicit PictureDecoder(Options options);
    ~PictureDecoder() override;
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Queues the request under `id`. False when no lane runs or could be
    // started: nothing is queued then.
    bool request(std::uint64_t id, Request request);
    // Queues a request for the size the picture declares only (its result
    // has no image; Ok with `declared` set, or why not), at the highest
    // priority: what waits for it lays out nothing without it.
    bool requestDeclaredSize(std::uint64_t id, QByteArray bytes);
    // Requests made from now on wait until releaseRequests(), or until this
    // thread's event loop runs again, taken by no lane; those made before
    // are taken as ever. Another hold while held changes nothing.
    void holdRequests();
    // The requests held are taken, in the decoder's order.
    void releaseRequests();
    // The request is not wanted any more: dropped if still queued, ended if
    // it is being decoded, and its result dropped if it waits to land.
    void cancel(std::uint64_t id);
    // Nothing queued, being decoded or waiting to land.
    bool isIdle() const;
    // The bytes of the finished pictures not yet handed over.
    std::size_t finishedBytes() const;
    // How many requests the lanes decode now.
    std::size_t decoding() const;
    // The bytes of the pictures handed over that wait for their first
    // paint.
    void setHeldBack(std::size_t bytes);
    std::chrono::milliseconds deadline() const { return m_options.deadline; }
    // How many lanes it runs at most.
    int lanes() const { return m_options.lanes; }

    // The largest peak of resident memory of this decoder's helpers, those
    // that ended and those running, in bytes (for the tests and the bench).
    long long helpersPeakBytes() const;
    // How many helpers were started.
    std::size_t helpersStarted() const;

Q_SIGNALS:
    // A batch of finished pictures, on this object's thread: whoever asked
    // for them takes them (the picture cache).
    void picturesLanded(const std::vector<PictureDecoder::Result>& results);
    // A batch of finished pictures has been handed over, after
    // picturesLanded() (for whoever waits for pictures: the tests).
    void landed();
    // A lane finished something while no landing was on its way; the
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
    struct Lane
    {
        boost::thread thread;
        // Its helper while it runs (killed from here on a cancel or at the
        // end; 0 once the lane reaps it).
        pid_t helper = 0;
        // The request it decodes (0: none), and whether it was cancelled.
        std::uint64_t current = 0;
        bool cancelled = false;
    };

    bool enqueue(Job job);
    // The best job a lane may take (the highest priority, the newest among
    // equals, none held), or the queue's end; under the lock.
    std::vector<Job>::iterator bestJob();
    // Drops the queued job, the result of the one decoded (killing its
    // helper) or finished, of the id; under the lock.
    void dropJob(std::uint64_t id);
    void run(Lane& lane);
    void notePeak(long long bytes);
    // Hands the finished pictures over (picturesLanded()), on this object's
    // thread.
    void land();

    const Options m_options;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Job> m_queue;
    std::uint64_t m_order = 0;
    // While held, the first order held: the jobs from it on wait.
    bool m_holding = false;
    std::uint64_t m_heldFrom = 0;
    std::vector<Result> m_done;
    std::size_t m_doneBytes = 0;
    std::size_t m_heldBack = 0;
    std::vector<std::unique_ptr<Lane>> m_lanes;
    long long m_peakBytes = 0;
    std::size_t m_started = 0;
    bool m_landingPosted = false;
    bool m_stop = false;
};
