#pragma once

#include <chrono>
#include <optional>

namespace TRLN_Communications {

// The owner of a ThreadManager: its two operations are the work of one cycle
// of the send thread and of the receive thread. The results tell the owner's
// own code whether the cycle succeeded; the thread manager ignores them.
class IThreadManagerDelegate
{
public:
    virtual ~IThreadManagerDelegate() = default;

    // One cycle of the sending work; called on the send thread.
    virtual bool sendThread() = 0;
    // One cycle of the receiving work; called on the receive thread.
    virtual bool receiveThread() = 0;

    // How long the send half may pause after a cycle when nothing wakes it,
    // asked on the send thread after each cycle with the half's period: the
    // period itself (the default) for work that comes on the period's beat;
    // the time until the delegate's next poll or keep-alive is due when it
    // waits for nothing sooner; none when nothing is due until the owner
    // calls ThreadManager::wakeSendThread. The period is always waited out.
    virtual std::optional<std::chrono::milliseconds> sendPause(std::chrono::milliseconds period) { return period; }
    // The same for the receive half (there is no wake call for it: a receive
    // half that answers none pauses until it is suspended or stopped).
    virtual std::optional<std::chrono::milliseconds> receivePause(std::chrono::milliseconds period)
    {
        return period;
    }
};

} // namespace TRLN_Communications
