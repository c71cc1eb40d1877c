#pragma once

namespace TRLN_Communications {

// The DAZ device behind a DAZ line transport: sends its keep-alive.
class IDazCommDelegate
{
public:
    virtual ~IDazCommDelegate() = default;

    // Called on the transport's send thread at once when the threads start
    // and then once per send period.
    virtual void sendKeepAlive() = 0;
};

} // namespace TRLN_Communications
