#pragma once

namespace TRLN_Communications {

// The DAZ device behind a DAZ line transport: sends its keep-alive.
class IDazCommDelegate
{
public:
    virtual ~IDazCommDelegate() = default;

    // Sends the keep-alive; may wait for the link as any send does.
    virtual void sendKeepAlive() = 0;
    // Called on the keep-alive clock's thread, which paces the keep-alives
    // of every link, at once when the transport's threads start and then
    // once per keep-alive period: sends the keep-alive unless that would
    // keep the clock waiting, and then answers false, and the clock asks
    // again shortly.
    virtual bool trySendKeepAlive()
    {
        sendKeepAlive();
        return true;
    }
};

} // namespace TRLN_Communications
