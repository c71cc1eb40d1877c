#include "Controller/Communications/Transport/ThreadManager.h"

#include "Controller/Communications/Transport/IThreadManagerDelegate.h"
#include "Platform/ThreadLauncher.h"
#include "Platform/Trace.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace TRLN_Communications {

namespace {

// The pause after a cycle that did no work (no delegate, or the delegate
// threw), so that a loop with period 0 never spins on the processor.
constexpr std::int32_t kIdlePauseMs = 100;

} // namespace

ThreadManager::ThreadManager(IThreadManagerDelegate* delegate)
    : delegate_(delegate)
{
}

ThreadManager::~ThreadManager()
{
    ThreadManager::terminate();
}

void ThreadManager::setParameters(std::int32_t sendPeriodMs, std::int32_t receivePeriodMs, bool sendStartsSuspended)
{
    send_.periodMs = sendPeriodMs;
    receive_.periodMs = receivePeriodMs;
    sendStartsSuspended_ = sendStartsSuspended;
}

bool ThreadManager::run()
{
    Trace::enterFunction("run");
    if (sendStartsSuspended_)
        setSuspended(send_, true);
    bool started = start(receive_, &ThreadManager::runReceiveThread);
    if (started)
        started = sendClock_ ? startSendBeats() : start(send_, &ThreadManager::runSendThread);
    Trace::leaveFunction("run");
    return started;
}

bool ThreadManager::startSendBeats()
{
    std::lock_guard<std::mutex> lock(send_.mutex);
    if (send_.stopped || sendBeat_)
        return true;
    sendBeat_ = sendClock_->add(std::chrono::milliseconds(send_.periodMs),
                                [this] { return sendBeat(); },
                                send_.suspended);
    return sendBeat_.has_value();
}

bool ThreadManager::start(Half& half, void (ThreadManager::*body)())
{
    if (half.thread.joinable())
        return true;
    {
        std::lock_guard<std::mutex> lock(half.mutex);
        if (half.stopped)
            return true;
        half.running = true;
    }
    half.thread = Platform::ThreadLauncher::start([this, body] { (this->*body)(); });
    return half.thread.joinable();
}

void ThreadManager::terminate()
{
    Trace::enterFunction("terminate");
    if (sendClock_) {
        std::optional<KeepAliveClock::Id> beat;
        {
            std::lock_guard<std::mutex> lock(send_.mutex);
            beat = sendBeat_;
            sendBeat_.reset();
        }
        // Waits for a beat in progress, as joining the thread would.
        if (beat)
            sendClock_->remove(*beat);
    }
    stop(send_);
    stop(receive_);
    Trace::leaveFunction("terminate");
}

void ThreadManager::stop(Half& half)
{
    {
        std::lock_guard<std::mutex> lock(half.mutex);
        half.running = false;
        half.suspended = false;
        half.maybeSuspended = false;
        ++half.wakeups;
        half.condition.notify_all();
    }
    // A thread cannot join itself; when it comes here through its delegate it
    // ends after the current cycle and a later terminate joins it.
    if (half.thread.joinable() && half.thread.get_id() != boost::this_thread::get_id())
        half.thread.join();
}

void ThreadManager::stopThreads()
{
    Trace::enterFunction("stopThreads");
    for (Half* half : {&send_, &receive_}) {
        std::lock_guard<std::mutex> lock(half->mutex);
        half->running = false;
        half->stopped = true;
        if (half == &send_ && sendBeat_)
            sendClock_->stop(*sendBeat_);
    }
    Trace::leaveFunction("stopThreads");
}

void ThreadManager::suspendThread()
{
    Trace::enterFunction("suspendThread");
    setSuspended(send_, true);
    setSuspended(receive_, true);
    Trace::leaveFunction("suspendThread");
}

void ThreadManager::resumeThread()
{
    Trace::enterFunction("resumeThread");
    for (Half* half : {&send_, &receive_}) {
        if (half->maybeSuspended)
            setSuspended(*half, false);
    }
    Trace::leaveFunction("resumeThread");
}

void ThreadManager::setSuspended(Half& half, bool suspended)
{
    std::lock_guard<std::mutex> lock(half.mutex);
    if (half.suspended != suspended)
        notify(half);
    half.suspended = suspended;
    half.maybeSuspended = suspended;
    if (&half == &send_ && sendBeat_)
        sendClock_->setSuspended(*sendBeat_, suspended);
}

void ThreadManager::notify(Half& half)
{
    ++half.wakeups;
    half.condition.notify_all();
}

void ThreadManager::wakeSendThread()
{
    std::lock_guard<std::mutex> lock(send_.mutex);
    ++send_.work;
    send_.condition.notify_all();
}

void ThreadManager::setPauseObserver(PauseObserver observer)
{
    pauseObserver_ = std::move(observer);
}

void ThreadManager::runSendThread()
{
    Trace::enterFunction("runSendThread");
    runLoop(send_, Side::Send, &IThreadManagerDelegate::sendThread, &IThreadManagerDelegate::sendPause);
    Trace::leaveFunction("runSendThread");
}

void ThreadManager::runReceiveThread()
{
    Trace::enterFunction("runReceiveThread");
    runLoop(receive_, Side::Receive, &IThreadManagerDelegate::receiveThread, &IThreadManagerDelegate::receivePause);
    Trace::leaveFunction("runReceiveThread");
}

void ThreadManager::runLoop(Half& half, Side side, Cycle cycle, PauseQuery pauseQuery)
{
    try {
        std::unique_lock<std::mutex> lock(half.mutex);
        for (;;) {
            half.condition.wait(lock, [&] { return !half.suspended || !half.running; });
            if (!half.running)
                return;
            const auto seen = half.wakeups;
            const auto seenWork = half.work;
            const std::int32_t periodMs = half.periodMs;
            lock.unlock();
            const bool worked = callDelegate(cycle);
            const std::optional<std::chrono::milliseconds> pause = pauseAfter(worked, periodMs, pauseQuery);
            if (pauseObserver_)
                pauseObserver_(side, pause);
            lock.lock();
            if (!half.running)
                return;
            // A suspend, resume or stop ends any pause; arriving work ends
            // only the part past the period.
            const auto interrupted = [&] { return !half.running || half.suspended || half.wakeups != seen; };
            const std::chrono::milliseconds period(worked ? periodMs : std::max(periodMs, kIdlePauseMs));
            if (period.count() > 0 && half.condition.wait_for(lock, period, interrupted))
                continue;
            const auto woken = [&] { return interrupted() || half.work != seenWork; };
            if (!pause)
                half.condition.wait(lock, woken);
            else if (*pause > period)
                half.condition.wait_for(lock, *pause - period, woken);
        }
    } catch (...) {
        // Only a failing mutex or condition variable comes here; the thread
        // cannot go on without them and ends.
    }
}

// The longest pause after a cycle: the period, or what the delegate says is
// due later. A failed cycle (or none) pauses at least kIdlePauseMs.
std::optional<std::chrono::milliseconds> ThreadManager::pauseAfter(bool worked, std::int32_t periodMs,
                                                                   PauseQuery pauseQuery)
{
    const std::chrono::milliseconds period(periodMs);
    if (!worked)
        return std::max(period, std::chrono::milliseconds(kIdlePauseMs));
    try {
        const std::optional<std::chrono::milliseconds> asked = (delegate_->*pauseQuery)(period);
        if (!asked)
            return std::nullopt;
        return std::max(*asked, period);
    } catch (...) {
        return period;
    }
}

// A send cycle on the clock: false (could not be done without waiting) has
// the clock try again shortly; a throwing delegate waits for the next beat.
bool ThreadManager::sendBeat()
{
    if (delegate_ == nullptr)
        return true;
    try {
        return delegate_->sendThread();
    } catch (...) {
        return true;
    }
}

bool ThreadManager::callDelegate(Cycle cycle)
{
    if (delegate_ == nullptr)
        return false;
    try {
        (delegate_->*cycle)();
        return true;
    } catch (...) {
        return false; // the cycle failed; the loop goes on after its pause
    }
}

} // namespace TRLN_Communications
