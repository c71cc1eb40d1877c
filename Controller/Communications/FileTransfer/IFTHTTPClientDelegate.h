#pragma once

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// Receives the outcome and progress of one upload. Called on the upload
// client's threads.
class IFTHTTPClientDelegate
{
public:
    virtual ~IFTHTTPClientDelegate() = default;

    // The peer's final status (anything but 100 Continue); an unreadable
    // status line counts as 400 "Bad Request".
    virtual void statusReceived(std::int32_t statusCode, std::string reason) = 0;
    // The share of the body sent, 0..100, on every change.
    virtual void progressChanged(std::int32_t percent) = 0;
    // The connection failed, was closed before a status came, went silent
    // beyond the time-out, or the upload was stopped while the body was sent.
    virtual void socketError() = 0;
};

} // namespace TRLN_Communications
