#pragma once

#include <cstddef>
#include <string>

namespace TRLN_Communications {

// The receiver of what a transport's receive thread gets: the device (or
// client) that owns the transport. Called on the receive thread, with no lock
// of the transport held.
class ICommunicationDelegate
{
public:
    virtual ~ICommunicationDelegate() = default;

    // A message together with the dotted text of its sender's address, for
    // transports that report senders.
    virtual void dataReceived(const char* data, std::size_t length, const std::string& sender) = 0;
    // One received message: for the DAZ line transport one line including its
    // newline. The bytes are not NUL-terminated and belong to the transport;
    // they are only valid during the call, so copy what is kept.
    virtual void dataReceived(const char* data, std::size_t length) = 0;
    // The receive cycle failed: silence beyond the receive time-out, the peer
    // closed the connection, a socket error (also the one caused by the
    // transport's own terminate), or a malformed message.
    virtual void failedToReceive() = 0;
};

} // namespace TRLN_Communications
