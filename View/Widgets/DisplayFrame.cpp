#include "View/Widgets/DisplayFrame.h"

#include "View/Widgets/IDisplayFrameClient.h"
#include "View/Widgets/IDisplayFrameListener.h"
#include "View/Widgets/IFrameClock.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace {

// A frame request posted by any thread. The event belongs to the queue from
// the moment it is posted: the posting thread keeps no share of it, unlike
// a queued call, whose call object the caller and the receiver both hold.
const QEvent::Type frameRequestEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

// Never destroyed. When the program ends through exit() from inside the
// event loop (Qt does so when the connection to the window system breaks),
// static objects are destroyed while the controller's worker still runs and
// hands values to the frame; a destroyed frame would then be written to.
DisplayFrame& DisplayFrame::instance()
{
    static DisplayFrame* const frame = new DisplayFrame;
    return *frame;
}

DisplayFrame::DisplayFrame()
{
    // Whichever thread asks first, the frame belongs to the GUI thread: its
    // queued requests and its timer run there.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        moveToThread(application->thread());
        m_timer.moveToThread(application->thread());
    }
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &DisplayFrame::deliver);
}

DisplayFrame::~DisplayFrame() = default;

void DisplayFrame::schedule(IDisplayFrameClient* client)
{
    bool request = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_pending.push_back(client);
        request = !m_requested;
        m_requested = true;
    }
    if (request)
        requestFrame();
}

void DisplayFrame::requestFrame()
{
    IFrameClock* clock = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        clock = m_clock;
    }
    if (clock)
        clock->requestFrame();
    else
        QCoreApplication::postEvent(this, new QEvent(frameRequestEvent));
}

bool DisplayFrame::event(QEvent* event)
{
    if (event->type() != frameRequestEvent)
        return QObject::event(event);
    frameRequested();
    return true;
}

// The own pace: at once after a quiet spell, else one interval after the
// last frame.
void DisplayFrame::frameRequested()
{
    {
        // A request queued before a clock was installed: the clock paces
        // the frames now.
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_clock)
            return;
    }
    if (m_timer.isActive())
        return;
    const auto since = std::chrono::steady_clock::now() - m_lastFrame;
    if (since >= frameInterval)
        deliver();
    else
        m_timer.start(std::chrono::duration_cast<std::chrono::milliseconds>(frameInterval - since) +
                      std::chrono::milliseconds(1));
}

void DisplayFrame::cancel(IDisplayFrameClient* client)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), client), m_pending.end());
    }
    std::replace(m_delivering.begin(), m_delivering.end(), client, static_cast<IDisplayFrameClient*>(nullptr));
}

void DisplayFrame::deliver()
{
    if (m_inDelivery) {
        // A widget ran an event loop of its own during the hand-over (a
        // dialog): what came meanwhile waits for the next frame.
        m_timer.start(frameInterval);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_delivering.swap(m_pending);
        m_requested = false;
    }
    m_lastFrame = std::chrono::steady_clock::now();
    m_inDelivery = true;
    // By index: cancel() clears the entries of clients destroyed meanwhile.
    for (std::size_t i = 0; i < m_delivering.size(); ++i) {
        if (IDisplayFrameClient* client = m_delivering[i])
            client->takeFrame();
    }
    const bool handedOver = !m_delivering.empty();
    m_delivering.clear();
    m_inDelivery = false;
    if (!handedOver)
        return;
    // By index: a listener may add or remove one.
    for (std::size_t i = 0; i < m_listeners.size(); ++i)
        m_listeners[i]->frameHandedOver();
}

void DisplayFrame::addListener(IDisplayFrameListener* listener)
{
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void DisplayFrame::removeListener(IDisplayFrameListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void DisplayFrame::setClock(IFrameClock* clock)
{
    // The own pace stops while a clock paces the frames.
    if (clock)
        m_timer.stop();
    bool pending = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_clock = clock;
        pending = m_requested;
    }
    // What waited for the old pace is asked of the new one.
    if (pending)
        requestFrame();
}

bool DisplayFrame::hasPending() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return !m_pending.empty();
}
