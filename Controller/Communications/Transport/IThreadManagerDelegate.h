#pragma once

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
};

} // namespace TRLN_Communications
