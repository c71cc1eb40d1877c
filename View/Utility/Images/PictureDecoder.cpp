#include "View/Utility/Images/PictureDecoder.h"

#include "Platform/ThreadLauncher.h"

#include <QMetaObject>

#include <algorithm>
#include <new>
#include <utility>

PictureDecoder::PictureDecoder(Landing landing) : m_landing(std::move(landing)) {}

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

bool PictureDecoder::request(std::uint64_t id, Request request)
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
        m_queue.push_back(Job {id, std::move(request)});
    }
    m_wake.notify_one();
    return true;
}

void PictureDecoder::cancel(std::uint64_t id)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(), [id](const Job& job) { return job.id == id; }),
                  m_queue.end());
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

bool PictureDecoder::isIdle() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.empty() && !m_busy && m_done.empty() && !m_landingPosted;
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
            job = std::move(m_queue.back());
            m_queue.pop_back();
            m_busy = true;
        }
        Result result;
        result.id = job.id;
        try {
            const Request& asked = job.request;
            result.check = Common::readPictureBytes(asked.bytes, result.image, asked.shownSize, asked.mode, asked.part);
            job = Job();
            if (result.check == Common::PictureCheck::Ok)
                result.check = forPixmap(result.image);
        } catch (const std::bad_alloc&) {
            result.check = Common::PictureCheck::NoMemory;
        }
        if (result.check != Common::PictureCheck::Ok)
            result.image = QImage();
        bool post = false;
        try {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_busy = false;
            if (m_stop)
                return;
            m_doneBytes += std::size_t(std::max<qsizetype>(0, result.image.sizeInBytes()));
            m_done.push_back(std::move(result));
            post = !m_landingPosted;
            m_landingPosted = true;
        } catch (const std::bad_alloc&) {
            // No room to keep the result: the request stays unanswered, as
            // one that waits for memory.
        }
        if (post)
            QMetaObject::invokeMethod(this, "land", Qt::QueuedConnection);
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
