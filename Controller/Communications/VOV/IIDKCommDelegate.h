#pragma once

#include <string>

namespace TRLN_Communications {

// The video switcher behind a VOV transport: asked for a status poll when
// the connection has been idle, and whether a request is one the switcher
// does not answer.
class IIDKCommDelegate
{
public:
    virtual ~IIDKCommDelegate() = default;

    // Called on the transport's send thread while its queue is empty and
    // nothing was sent for the idle limit.
    virtual void requestStatus() = 0;
    // True when the request with this key gets no reply.
    virtual bool isExceptionReply(const std::string& key) = 0;
};

} // namespace TRLN_Communications
