#pragma once

#include "Controller/Communications/Transport/IThreadManagerDelegate.h"

#include <cstdint>
#include <memory>

namespace TRLN_Communications {

class IDetectManualIPDelegate;
class ThreadManager;

// Gives devices at fixed IPv4 addresses the life cycle of discovered ones: a
// periodic tick on its own thread asks the delegate to connect every
// registered manual-IP device that is not connected yet. It sends nothing
// itself; the device connections do the probing, and the repetition retries
// unreachable devices.
//
// The tick runs every 10 s while resumed and starts suspended; resuming runs
// a tick at once, suspending parks the loop without waiting for a tick in
// progress. Every forwarding operation does nothing before initialize.
class DetectManualIP : public IThreadManagerDelegate
{
public:
    static constexpr std::int32_t kTickPeriodMs = 10000;
    static constexpr std::int32_t kIdlePeriodMs = 1000;

    explicit DetectManualIP(IDetectManualIPDelegate* delegate);
    DetectManualIP(const DetectManualIP&) = delete;
    DetectManualIP& operator=(const DetectManualIP&) = delete;
    ~DetectManualIP() override;

    // One tick: asks the delegate to connect the registered devices.
    bool sendThread() override;
    // Nothing to receive.
    bool receiveThread() override;
    // The receive thread has nothing to do: it sleeps until suspended or
    // stopped.
    std::optional<std::chrono::milliseconds> receivePause(std::chrono::milliseconds period) override;

    // Creates the thread manager once; a second call changes nothing.
    virtual void initialize();
    // Joins both threads; never from the detector's own threads.
    virtual void terminate();
    virtual void suspendThread();
    virtual void resumeThread();
    // Starts the threads, the tick suspended. False when one could not be
    // started; the owner then terminates the detector.
    bool runThread();

private:
    IDetectManualIPDelegate* const m_delegate;
    std::unique_ptr<ThreadManager> m_threadManager;
};

} // namespace TRLN_Communications
