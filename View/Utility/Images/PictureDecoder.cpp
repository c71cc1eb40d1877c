#include "View/Utility/Images/PictureDecoder.h"

#include "Pictures/Exchange/PictureHelperProcess.h"
#include "Platform/ThreadLauncher.h"

#include <QThread>

#include <signal.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <utility>

namespace {

// The peak of resident memory of a running process, in bytes (VmHWM).
long long peakOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == "VmHWM:") {
            long long kib = 0;
            status >> kib;
            return kib * 1024;
        }
    }
    return 0;
}

} // namespace

PictureDecoder::PictureDecoder() : PictureDecoder(Options()) {}

PictureDecoder::PictureDecoder(Options options)
    : m_options([&options] {
        if (options.lanes <= 0)
            options.lanes = std::clamp(QThread::idealThreadCount(), 2, 4);
        if (options.deadline <= std::chrono::milliseconds(0))
            options.deadline = Pictures::PictureHelperProcess::deadline();
        if (options.helper.empty())
            options.helper = Pictures::PictureHelperProcess::program();
        return options;
    }())
{
    // A signal of this object connected to its own member: a call the
    // compiler checks, which holds no slot object a lane could let go.
    connect(this, &PictureDecoder::finished, this, &PictureDecoder::land, Qt::QueuedConnection);
}

PictureDecoder::~PictureDecoder()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_queue.clear();
        // No lane waits for its helper: each is killed now, and its lane
        // sees the end at once.
        for (const auto& lane : m_lanes) {
            if (lane->helper > 0)
                ::kill(lane->helper, SIGKILL);
        }
    }
    m_wake.notify_all();
    for (const auto& lane : m_lanes) {
        if (lane->thread.joinable())
            lane->thread.join();
    }
}

bool PictureDecoder::enqueue(Job job)
{
    // The lanes are started (and m_lanes grown) on this thread only.
    while (m_lanes.size() < std::size_t(m_options.lanes)) {
        auto lane = std::make_unique<Lane>();
        Lane& started = *lane;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_lanes.push_back(std::move(lane));
        }
        started.thread = Platform::ThreadLauncher::start([this, &started] { run(started); });
        if (!started.thread.joinable()) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_lanes.pop_back();
            break;
        }
    }
    if (m_lanes.empty())
        return false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        job.order = ++m_order;
        m_queue.push_back(std::move(job));
    }
    m_wake.notify_one();
    return true;
}

bool PictureDecoder::request(std::uint64_t id, Request request)
{
    return enqueue(Job {id, 0, false, std::move(request)});
}

bool PictureDecoder::requestDeclaredSize(std::uint64_t id, QByteArray bytes)
{
    Request request;
    request.bytes = std::move(bytes);
    request.priority = std::numeric_limits<std::int64_t>::max();
    return enqueue(Job {id, 0, true, std::move(request)});
}

void PictureDecoder::holdRequests()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_holding)
            return;
        m_holding = true;
        m_heldFrom = m_order + 1;
    }
    // Held at most until the event loop runs again: whoever waits for a
    // picture before releasing (a local event loop) gets it even so.
    QMetaObject::invokeMethod(this, &PictureDecoder::releaseRequests, Qt::QueuedConnection);
}

void PictureDecoder::releaseRequests()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_holding)
            return;
        m_holding = false;
    }
    m_wake.notify_all();
}

std::vector<PictureDecoder::Job>::iterator PictureDecoder::bestJob()
{
    auto best = m_queue.end();
    for (auto job = m_queue.begin(); job != m_queue.end(); ++job) {
        if (m_holding && job->order >= m_heldFrom)
            continue;
        if (best == m_queue.end()
            || std::make_pair(best->request.priority, best->order) < std::make_pair(job->request.priority, job->order))
            best = job;
    }
    return best;
}

void PictureDecoder::cancel(std::uint64_t id)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        dropJob(id);
    }
    m_wake.notify_all();
}

void PictureDecoder::dropJob(std::uint64_t id)
{
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(), [id](const Job& job) { return job.id == id; }),
                  m_queue.end());
    for (const auto& lane : m_lanes) {
        if (lane->current != id)
            continue;
        lane->cancelled = true;
        // Its helper is not reaped while `helper` names it: the number is
        // still its own.
        if (lane->helper > 0)
            ::kill(lane->helper, SIGKILL);
    }
    for (auto done = m_done.begin(); done != m_done.end();) {
        if (done->id != id) {
            ++done;
            continue;
        }
        m_doneBytes -= std::min(m_doneBytes, std::size_t(std::max<qsizetype>(0, done->image.sizeInBytes())));
        done = m_done.erase(done);
    }
}

void PictureDecoder::setHeldBack(std::size_t bytes)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (bytes == m_heldBack)
            return;
        m_heldBack = bytes;
    }
    m_wake.notify_all();
}

std::size_t PictureDecoder::finishedBytes() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_doneBytes;
}

std::size_t PictureDecoder::decoding() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return std::size_t(std::count_if(m_lanes.begin(), m_lanes.end(),
                                     [](const std::unique_ptr<Lane>& lane) { return lane->current != 0; }));
}

bool PictureDecoder::isIdle() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const bool busy =
        std::any_of(m_lanes.begin(), m_lanes.end(), [](const std::unique_ptr<Lane>& lane) { return lane->current != 0; });
    return m_queue.empty() && !busy && m_done.empty() && !m_landingPosted;
}

long long PictureDecoder::helpersPeakBytes() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    long long peak = m_peakBytes;
    for (const auto& lane : m_lanes) {
        if (lane->helper > 0)
            peak = std::max(peak, peakOf(lane->helper));
    }
    return peak;
}

std::size_t PictureDecoder::helpersStarted() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_started;
}

void PictureDecoder::notePeak(long long bytes)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_peakBytes = std::max(m_peakBytes, bytes);
}

void PictureDecoder::run(Lane& lane)
{
    Pictures::PictureHelperProcess helper;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Past the bound, one picture at a time is handed over: what
            // waits for a paint that never comes (a widget hidden meanwhile)
            // slows the decodes, never stops them.
            m_wake.wait(lock, [this] {
                return m_stop
                    || (bestJob() != m_queue.end()
                        && (m_doneBytes == 0 || m_doneBytes + m_heldBack <= kMaximumWaitingBytes));
            });
            if (m_stop)
                break;
            const auto best = bestJob();
            job = std::move(*best);
            m_queue.erase(best);
            lane.current = job.id;
            lane.cancelled = false;
        }
        Result result;
        result.id = job.id;
        if (helper.running() && helper.hasEnded()) {
            // It ended between pictures (killed from outside, or by the
            // system for memory): a new helper takes this picture, which is
            // not to blame.
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                lane.helper = 0;
            }
            notePeak(helper.kill().peakBytes);
        }
        if (!helper.running()) {
            const bool started = helper.start(m_options.helper);
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (started)
                ++m_started;
            lane.helper = started ? helper.pid() : 0;
            // Cancelled or stopped meanwhile: its helper was not known yet.
            if ((lane.cancelled || m_stop) && started)
                ::kill(helper.pid(), SIGKILL);
        }
        bool failed = false;
        if (!helper.running()) {
            result.check = Common::PictureCheck::Unavailable;
        } else {
            using Pictures::PictureWire;
            PictureWire::Request wire;
            wire.id = job.id;
            wire.kind = job.declaredOnly ? PictureWire::Kind::DeclaredSize : PictureWire::Kind::Decode;
            wire.shownSize = job.request.shownSize;
            wire.mode = job.request.mode;
            wire.part = job.request.part.isEmpty() ? QRect() : job.request.part;
            Pictures::PictureHelperProcess::Answer answer;
            failed = !helper.exchange(wire, job.request.bytes, m_options.deadline, answer);
            result.check = answer.check;
            result.image = std::move(answer.image);
            result.declared = answer.declared;
            if (m_options.answered)
                m_options.answered(result.id);
        }
        job = Job();
        bool post = false;
        // Its helper is replaced when it failed, and when the request was
        // cancelled while it was decoded: the cancel killed the helper, which
        // may have answered already, and a killed helper handed the next
        // picture would fail it, blamed as unreadable.
        bool replace = failed;
        try {
            const std::lock_guard<std::mutex> lock(m_mutex);
            const bool cancelled = lane.cancelled;
            replace = failed || cancelled;
            lane.current = 0;
            if (replace)
                lane.helper = 0;
            if (!cancelled && !m_stop) {
                m_doneBytes += std::size_t(std::max<qsizetype>(0, result.image.sizeInBytes()));
                m_done.push_back(std::move(result));
                post = !m_landingPosted;
                m_landingPosted = m_landingPosted || post;
            }
        } catch (const std::bad_alloc&) {
            // No room to keep the result: the request stays unanswered, as
            // one that waits for memory.
        }
        // Its number is no one's to kill any more: reaped now.
        if (replace)
            notePeak(helper.kill().peakBytes);
        if (post)
            Q_EMIT finished(QPrivateSignal());
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        lane.helper = 0;
    }
    notePeak(helper.kill().peakBytes);
}

void PictureDecoder::land()
{
    std::vector<Result> results;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        results.swap(m_done);
        m_doneBytes = 0;
        m_landingPosted = false;
    }
    m_wake.notify_all();
    if (!results.empty())
        Q_EMIT picturesLanded(results);
    Q_EMIT landed();
}
