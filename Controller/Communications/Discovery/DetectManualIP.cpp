/*
 * Relays a periodic tick to the delegate and passes the life-cycle calls on to a thread manager.
 * That manager exists from initialize on, so initialize has to come before runThread and
 * resumeThread for them to start or resume anything.
 */
#include "Controller/Communications/Discovery/DetectManualIP.h"

#include "Controller/Communications/Discovery/IDetectManualIPDelegate.h"
#include "Controller/Communications/Transport/ThreadManager.h"

namespace TRLN_Communications {

DetectManualIP::DetectManualIP(IDetectManualIPDelegate* delegate)
    : m_delegate(delegate)
{
}

DetectManualIP::~DetectManualIP()
{
    // The threads call back into this object: stop them while it is whole.
    DetectManualIP::terminate();
}

bool DetectManualIP::sendThread()
{
    // Without a delegate the tick does nothing and still reports success.
    if (m_delegate)
        m_delegate->startDetectManualIP();
    return true;
}

bool DetectManualIP::receiveThread()
{
    return true;
}

std::optional<std::chrono::milliseconds> DetectManualIP::receivePause(std::chrono::milliseconds)
{
    return std::nullopt;
}

void DetectManualIP::initialize()
{
    if (m_threadManager)
        return;
    m_threadManager = std::make_unique<ThreadManager>(this);
    m_threadManager->setParameters(kTickPeriodMs, kIdlePeriodMs, true);
}

void DetectManualIP::terminate()
{
    // The manager is stopped but kept, so a later initialize finds it and creates no second one.
    if (m_threadManager)
        m_threadManager->terminate();
}

void DetectManualIP::suspendThread()
{
    if (m_threadManager)
        m_threadManager->suspendThread();
}

void DetectManualIP::resumeThread()
{
    if (m_threadManager)
        m_threadManager->resumeThread();
}

bool DetectManualIP::runThread()
{
    // Also true before initialize, when no thread was started.
    return !m_threadManager || m_threadManager->run();
}

} // namespace TRLN_Communications
