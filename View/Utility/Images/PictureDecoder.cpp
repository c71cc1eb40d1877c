#include "View/Utility/Images/PictureDecoder.h"

#include "Platform/ThreadLauncher.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

PictureDecoder::PictureDecoder(Landing landing) : m_landing(std::move(landing))
{
    // A signal of this object connected to its own member: a call the
    // compiler checks, which holds no slot object the worker could let go.
    connect(this, &PictureDecoder::finished, this, &PictureDecoder::land, Qt::QueuedConnection);
}

PictureDecoder::~PictureDecoder()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

bool PictureDecoder::enqueue(Job job)
{
    // The worker is started (and m_worker touched) on this thread only.
    if (!m_worker.joinable()) {
        boost::thread started = Platform::ThreadLauncher::start([this] { run(); });
        if (!started.joinable())
            return false;
        m_worker = std::move(started);
    }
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
    if (m_current == id)
        m_currentCancelled = true;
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
    m_wake.notify_one();
}

std::size_t PictureDecoder::finishedBytes() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_doneBytes;
}

bool PictureDecoder::isIdle() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.empty() && m_current == 0 && m_done.empty() && !m_landingPosted;
}

namespace {

// The picture in the format a pixmap keeps it in, so that the GUI thread
// only wraps it.
Common::PictureCheck forPixmap(QImage& image)
{
    const QImage::Format format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() == format)
        return Common::PictureCheck::Ok;
    QImage converted = image.convertToFormat(format);
    image = QImage();
    if (converted.isNull())
        return Common::PictureCheck::NoMemory;
    image = std::move(converted);
    return Common::PictureCheck::Ok;
}

} // namespace

void PictureDecoder::run()
{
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
                return;
            // The highest priority, the newest among equals.
            const auto best = std::max_element(m_queue.begin(), m_queue.end(), [](const Job& a, const Job& b) {
                return std::make_pair(a.request.priority, a.order) < std::make_pair(b.request.priority, b.order);
            });
            job = std::move(*best);
            m_queue.erase(best);
            m_current = job.id;
            m_currentCancelled = false;
        }
        Result result;
        result.id = job.id;
        try {
            const Request& asked = job.request;
            QSize declared;
            const Common::PictureCheck sized = Common::readPictureSize(asked.bytes, declared);
            if (sized == Common::PictureCheck::Ok || sized == Common::PictureCheck::TooLarge)
                result.declared = declared;
            if (job.declaredOnly) {
                result.check = sized;
            } else {
                result.check =
                    Common::readPictureBytes(asked.bytes, result.image, asked.shownSize, asked.mode, asked.part);
            }
            job = Job();
            if (result.check == Common::PictureCheck::Ok && !result.image.isNull())
                result.check = forPixmap(result.image);
        } catch (const std::bad_alloc&) {
            result.check = Common::PictureCheck::NoMemory;
        }
        if (result.check != Common::PictureCheck::Ok)
            result.image = QImage();
        bool post = false;
        try {
            const std::lock_guard<std::mutex> lock(m_mutex);
            const bool cancelled = m_currentCancelled;
            m_current = 0;
            if (m_stop)
                return;
            if (!cancelled) {
                m_doneBytes += std::size_t(std::max<qsizetype>(0, result.image.sizeInBytes()));
                m_done.push_back(std::move(result));
                post = !m_landingPosted;
                m_landingPosted = m_landingPosted || post;
            }
        } catch (const std::bad_alloc&) {
            // No room to keep the result: the request stays unanswered, as
            // one that waits for memory.
        }
        if (post)
            Q_EMIT finished(QPrivateSignal());
    }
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
    m_wake.notify_one();
    if (!results.empty())
        m_landing(std::move(results));
    Q_EMIT landed();
}
