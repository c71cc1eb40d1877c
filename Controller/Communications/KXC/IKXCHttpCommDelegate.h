#pragma once

namespace TRLN_Communications {

// The receiver behind a KXC transport: queues the next status cycle.
class IKXCHttpCommDelegate
{
public:
    // Called on the transport's send thread while its queue is empty and it
    // has been idle for more than the poll interval.
    virtual void requestStatus() = 0;
    virtual ~IKXCHttpCommDelegate() = default;
};

} // namespace TRLN_Communications
