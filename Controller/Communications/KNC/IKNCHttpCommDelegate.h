#pragma once

namespace TRLN_Communications {

// The receiver behind a KNC transport: queues its status query.
class IKNCHttpCommDelegate
{
public:
    // Called on the transport's send thread when no request was taken for
    // longer than the poll interval.
    virtual void requestStatus() = 0;
    virtual ~IKNCHttpCommDelegate() = default;
};

} // namespace TRLN_Communications
