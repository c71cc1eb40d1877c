#include "View/Utility/Images/PictureDecoder.h"

#include "Platform/ChildProcess.h"
#include "Platform/ThreadLauncher.h"
#include "Pictures/PictureWire.h"

#include <QCoreApplication>
#include <QThread>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <utility>

namespace {

std::mutex helperMutex;
std::string helperOverride;

using Clock = std::chrono::steady_clock;

// Waits until `fd` is ready for `events` or the deadline; false at the
// deadline or when the other end is gone without anything to read.
bool ready(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd watched {fd, events, 0};
        const int polled = ::poll(&watched, 1, int(std::min<long long>(left, std::numeric_limits<int>::max())));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return false;
        if (watched.revents & events)
            return true;
        return false;
    }
}

bool writeAll(int fd, const char* from, std::size_t size, Clock::time_point deadline)
{
    std::size_t written = 0;
    while (written < size) {
        const ssize_t wrote = ::write(fd, from + written, size - written);
        if (wrote > 0) {
            written += std::size_t(wrote);
            continue;
        }
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0 && errno == EAGAIN && ready(fd, POLLOUT, deadline))
            continue;
        return false;
    }
    return true;
}

bool readAll(int fd, char* into, std::size_t size, Clock::time_point deadline)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t read = ::read(fd, into + got, size - got);
        if (read > 0) {
            got += std::size_t(read);
            continue;
        }
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0 && errno == EAGAIN && ready(fd, POLLIN, deadline))
            continue;
        return false;
    }
    return true;
}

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
            options.deadline = kDefaultDeadline;
        if (options.helper.empty())
            options.helper = helperProgram();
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

void PictureDecoder::setHelperProgram(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(helperMutex);
    helperOverride = path;
}

std::string PictureDecoder::helperProgram()
{
    {
        const std::lock_guard<std::mutex> lock(helperMutex);
        if (!helperOverride.empty())
            return helperOverride;
    }
    return QCoreApplication::applicationDirPath().toStdString() + "/dodazevuvPictureHelper";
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

bool PictureDecoder::exchange(int input, int output, const Job& job, Result& result) const
{
    using Pictures::PictureWire;
    const Clock::time_point deadline = Clock::now() + m_options.deadline;
    const Request& asked = job.request;
    PictureWire::Request wire;
    wire.id = job.id;
    wire.kind = job.declaredOnly ? PictureWire::Kind::DeclaredSize : PictureWire::Kind::Decode;
    wire.shownSize = asked.shownSize;
    wire.mode = asked.mode;
    wire.part = asked.part.isEmpty() ? QRect() : asked.part;
    wire.byteCount = std::uint32_t(asked.bytes.size());
    const QByteArray header = PictureWire::requestHeader(wire);
    if (!writeAll(input, header.constData(), std::size_t(header.size()), deadline)
        || !writeAll(input, asked.bytes.constData(), std::size_t(asked.bytes.size()), deadline))
        return false;
    char answerHeader[PictureWire::kAnswerHeaderBytes];
    if (!readAll(output, answerHeader, sizeof answerHeader, deadline))
        return false;
    PictureWire::Answer answer;
    if (!PictureWire::readAnswerHeader(answerHeader, answer) || answer.id != job.id)
        return false;
    // Pixels only for a decode that succeeded, and exactly of the size its
    // request comes out at for the size the picture declares.
    const bool pixels = answer.check == Common::PictureCheck::Ok && !job.declaredOnly;
    if (pixels != (answer.pixelBytes > 0))
        return false;
    if (pixels
        && (answer.size.isEmpty()
            || answer.size != PictureWire::madeSize(answer.declared, asked.shownSize, asked.mode, wire.part)))
        return false;
    result.check = answer.check;
    if (answer.declared.width() > 0 && answer.declared.height() > 0)
        result.declared = answer.declared;
    if (!pixels)
        return true;
    QImage image;
    try {
        image = QImage(answer.size, answer.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    } catch (const std::bad_alloc&) {
        image = QImage();
    }
    if (image.isNull() || image.sizeInBytes() != qsizetype(answer.pixelBytes)) {
        // Nowhere to put its pixels: the helper is replaced, the picture
        // waits for memory.
        result.check = Common::PictureCheck::NoMemory;
        return false;
    }
    if (!readAll(output, reinterpret_cast<char*>(image.bits()), answer.pixelBytes, deadline))
        return false;
    result.image = std::move(image);
    return true;
}

void PictureDecoder::run(Lane& lane)
{
    // A write to a helper that ended fails with EPIPE instead of a signal.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    Platform::ChildProcess helper;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Past the bound, one picture at a time is handed over: what
            // waits for a paint that never comes (a widget hidden meanwhile)
            // slows the decodes, never stops them.
            m_wake.wait(lock, [this] {
                return m_stop
                    || (!m_queue.empty() && (m_doneBytes == 0 || m_doneBytes + m_heldBack <= kMaximumWaitingBytes));
            });
            if (m_stop)
                break;
            // The highest priority, the newest among equals.
            const auto best = std::max_element(m_queue.begin(), m_queue.end(), [](const Job& a, const Job& b) {
                return std::make_pair(a.request.priority, a.order) < std::make_pair(b.request.priority, b.order);
            });
            job = std::move(*best);
            m_queue.erase(best);
            lane.current = job.id;
            lane.cancelled = false;
        }
        Result result;
        result.id = job.id;
        if (!helper.running()) {
            helper = Platform::ChildProcess::start(m_options.helper);
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (helper.running())
                ++m_started;
            lane.helper = helper.running() ? helper.pid() : 0;
            // Cancelled or stopped meanwhile: its helper was not known yet.
            if ((lane.cancelled || m_stop) && helper.running())
                ::kill(helper.pid(), SIGKILL);
        }
        bool failed = false;
        if (!helper.running()) {
            result.check = Common::PictureCheck::Unavailable;
        } else {
            try {
                failed = !exchange(helper.input(), helper.output(), job, result);
            } catch (const std::bad_alloc&) {
                failed = true;
                result.check = Common::PictureCheck::NoMemory;
            }
            if (failed && result.check != Common::PictureCheck::NoMemory)
                result.check = Common::PictureCheck::Unreadable;
            if (m_options.answered)
                m_options.answered(result.id);
        }
        if (failed || result.check != Common::PictureCheck::Ok)
            result.image = QImage();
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
        if (replace) {
            // Its number is no one's to kill any more: reaped now.
            notePeak(helper.kill().peakBytes);
            // A write that met the end left its signal pending: taken.
            const timespec none {0, 0};
            while (::sigtimedwait(&pipeSignal, nullptr, &none) > 0) {
            }
        }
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
