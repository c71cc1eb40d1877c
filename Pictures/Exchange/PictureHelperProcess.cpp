#include "Pictures/Exchange/PictureHelperProcess.h"

#include <QCoreApplication>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <mutex>
#include <new>
#include <utility>

namespace Pictures {

namespace {

using Clock = std::chrono::steady_clock;

std::mutex settingsMutex;
std::string programOverride;
std::chrono::milliseconds deadlineOverride {0};

// Blocks SIGPIPE on this thread while it lives, so that a write to a
// helper that ended fails with EPIPE; a signal such a write left pending
// is taken before the thread's mask is restored.
class PipeSignalBlocked
{
public:
    PipeSignalBlocked()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &m_pipe, &m_before);
    }
    ~PipeSignalBlocked()
    {
        const timespec none {0, 0};
        while (::sigtimedwait(&m_pipe, nullptr, &none) > 0) {
        }
        ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    }
    PipeSignalBlocked(const PipeSignalBlocked&) = delete;
    PipeSignalBlocked& operator=(const PipeSignalBlocked&) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_before;
};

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
        return (watched.revents & events) != 0;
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

// Writes the request and its bytes to the helper and reads back its
// answer into `answer`, each field only once the answer's header is found
// to be the request's; false when the helper failed or its pixels found
// no memory here (answer.check NoMemory then).
bool converse(int input, int output, const PictureWire::Request& request, const QByteArray& bytes,
              Clock::time_point deadline, PictureHelperProcess::Answer& answer)
{
    const QByteArray header = PictureWire::requestHeader(request);
    if (!writeAll(input, header.constData(), std::size_t(header.size()), deadline)
        || !writeAll(input, bytes.constData(), std::size_t(bytes.size()), deadline))
        return false;
    char answerHeader[PictureWire::kAnswerHeaderBytes];
    if (!readAll(output, answerHeader, sizeof answerHeader, deadline))
        return false;
    PictureWire::Answer told;
    if (!PictureWire::readAnswerHeader(answerHeader, told) || told.id != request.id)
        return false;
    // Pixels only for a decode that succeeded, and exactly of the size its
    // request comes out at for the size the picture declares.
    const bool pixels = told.check == Common::PictureCheck::Ok && request.kind == PictureWire::Kind::Decode;
    if (pixels != (told.pixelBytes > 0))
        return false;
    if (pixels
        && (told.size.isEmpty()
            || told.size != PictureWire::madeSize(told.declared, request.shownSize, request.mode, request.part)))
        return false;
    if (told.declared.width() > 0 && told.declared.height() > 0)
        answer.declared = told.declared;
    if (!pixels) {
        answer.check = told.check;
        return true;
    }
    QImage image;
    try {
        image = QImage(told.size, told.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    } catch (const std::bad_alloc&) {
        image = QImage();
    }
    if (image.isNull() || image.sizeInBytes() != qsizetype(told.pixelBytes)) {
        // Nowhere to put its pixels: the helper is replaced, the picture
        // waits for memory.
        answer.check = Common::PictureCheck::NoMemory;
        return false;
    }
    if (!readAll(output, reinterpret_cast<char*>(image.bits()), told.pixelBytes, deadline))
        return false;
    answer.check = Common::PictureCheck::Ok;
    answer.image = std::move(image);
    return true;
}

} // namespace

void PictureHelperProcess::setProgram(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(settingsMutex);
    programOverride = path;
}

std::string PictureHelperProcess::program()
{
    {
        const std::lock_guard<std::mutex> lock(settingsMutex);
        if (!programOverride.empty())
            return programOverride;
    }
    return QCoreApplication::applicationDirPath().toStdString() + "/dodazevuvPictureHelper";
}

void PictureHelperProcess::setDeadline(std::chrono::milliseconds deadline)
{
    const std::lock_guard<std::mutex> lock(settingsMutex);
    deadlineOverride = deadline;
}

std::chrono::milliseconds PictureHelperProcess::deadline()
{
    const std::lock_guard<std::mutex> lock(settingsMutex);
    return deadlineOverride > std::chrono::milliseconds(0) ? deadlineOverride : kDefaultDeadline;
}

bool PictureHelperProcess::start(const std::string& program)
{
    // Nothing of the kiosk's environment (Qt's settings, the locale, the
    // user's) may change what the helper accepts: it gets only the
    // sanitizers' options, which a sanitizer's build needs.
    m_child = Platform::ChildProcess::start(
        program, {},
        Platform::ChildProcess::inherited({"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}));
    return m_child.running();
}

bool PictureHelperProcess::exchange(PictureWire::Request request, const QByteArray& bytes,
                                    std::chrono::milliseconds deadline, Answer& answer)
{
    answer = Answer();
    // Bytes no request may carry are refused here; the helper is not asked.
    if (bytes.isEmpty() || qint64(bytes.size()) >= Common::maximumPictureBytes) {
        answer.check = bytes.isEmpty() ? Common::PictureCheck::Unreadable : Common::PictureCheck::TooLarge;
        return true;
    }
    if (!m_child.running())
        return false;
    request.byteCount = std::uint32_t(bytes.size());
    const PipeSignalBlocked pipeSignal;
    bool answered = false;
    try {
        answered = converse(m_child.input(), m_child.output(), request, bytes, Clock::now() + deadline, answer);
    } catch (const std::bad_alloc&) {
        answer.check = Common::PictureCheck::NoMemory;
    }
    if (!answered) {
        answer.image = QImage();
        if (answer.check != Common::PictureCheck::NoMemory)
            answer.check = Common::PictureCheck::Unreadable;
    }
    return answered;
}

Platform::ChildProcess::End PictureHelperProcess::kill()
{
    return m_child.kill();
}

PictureHelperProcess::Answer PictureHelperProcess::decodeOnce(const QByteArray& bytes)
{
    Answer answer;
    PictureHelperProcess helper;
    if (!helper.start(program())) {
        answer.check = Common::PictureCheck::Unavailable;
        return answer;
    }
    PictureWire::Request request;
    request.id = 1;
    request.kind = PictureWire::Kind::Decode;
    helper.exchange(request, bytes, deadline(), answer);
    helper.kill();
    return answer;
}

} // namespace Pictures
