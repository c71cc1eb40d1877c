#pragma once

#include "Controller/Communications/Transport/TCPCommunication.h"

#include <chrono>
#include <cstddef>
#include <vector>

namespace TRLN_Communications {

// The TCP transport of the HTTP devices: reads one complete HTTP/1.1
// response (status line, header fields and the body the header announces)
// into one buffer. The subclasses own the threads and decide when a
// connection opens and closes.
//
// A response is framed by Boost.Beast's parser, never by hand: header
// names match in any case and order, the body is taken by Content-Length
// (or chunked coding). A response without either is the header alone. The
// limits below end the exchange with a failure; nothing the peer announces
// is allocated before it has been checked against them.
class HTTPClientCommunication : public TCPCommunication
{
public:
    // The longest header accepted, its closing blank line included.
    static constexpr std::size_t kHeaderLimit = 999;
    // The body limit until setBodyLimit changes it.
    static constexpr std::size_t kDefaultBodyLimit = 1024 * 1024;
    // Once a response has begun, how long it may make no progress.
    static constexpr std::chrono::milliseconds kStallLimit{2000};

    explicit HTTPClientCommunication(ICommunicationDelegate* delegate);
    ~HTTPClientCommunication() override;

    // Reads one response from the connected socket into message: the header
    // bytes followed by the body bytes, exactly as they came. Bytes after
    // the response stay in the socket. Returns the length, or -1 when the
    // peer closed the connection or failed, the response broke the HTTP
    // grammar or a limit, or stalled for kStallLimit.
    int receive(Platform::Socket& socket, std::vector<char>& message) override;

    // The largest body the next responses may carry.
    void setBodyLimit(std::size_t limit);
    std::size_t bodyLimit() const;

private:
    std::size_t bodyLimit_ = kDefaultBodyLimit;
};

} // namespace TRLN_Communications
