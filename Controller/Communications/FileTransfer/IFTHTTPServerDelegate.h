#pragma once

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// Receives what the upload server accepts. Called on the server's threads.
class IFTHTTPServerDelegate
{
public:
    virtual ~IFTHTTPServerDelegate() = default;

    // An upload request was accepted: the file name, the sender's user agent
    // and host, and its address.
    virtual void requestReceived(std::string fileName, std::string userAgent, std::string host,
                                 std::string peerAddress) = 0;
    // The body of `length` bytes begins to arrive.
    virtual void receiveStarted(std::int32_t length) = 0;
    // `received` of `length` bytes are in.
    virtual void receiveProgress(std::int32_t received, std::int32_t length) = 0;
    // The client's connection ended.
    virtual void connectionClosed() = 0;
};

} // namespace TRLN_Communications
