#pragma once

#include "Controller/Communications/Transport/TCPCommunication.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TRLN_Communications {

class IDazCommDelegate;

// The transport of the DAZ text protocol: a TCP connection carrying lines.
// Each receive cycle delivers one line (including its newline) to the
// delegate; the send thread asks the device for its keep-alive, at once when
// the threads start and then every kKeepAlivePeriodMs.
//
// A receive failure (silence for kReceiveTimeoutSeconds, the device closing
// the connection, a socket error, a line longer than kMaxLineLength) means
// the connection is lost: the transport stops its own threads and reports
// failedToReceive once.
class DAZCommunication : public TCPCommunication
{
public:
    static constexpr std::uint16_t kPort = 49280;
    static constexpr std::int32_t kKeepAlivePeriodMs = 8000;
    static constexpr int kReceiveTimeoutSeconds = 10;
    // The longest line accepted, newline included.
    static constexpr std::size_t kMaxLineLength = 64 * 1024;

    DAZCommunication(ICommunicationDelegate* delegate, IDazCommDelegate* keepAliveDelegate);
    ~DAZCommunication() override;

    bool sendThread() override;
    bool receiveThread() override;

    // ipAddress in host byte order (unlike the TCP base), port in host order.
    // Creates the thread manager on the first call.
    void initialize(std::uint32_t ipAddress, std::uint16_t port) override;
    // Reads exactly one line; the bytes after its newline stay in the socket
    // for the next call. Waits at most kReceiveTimeoutSeconds for each further
    // piece of a line. Returns the line length, or -1 when the device closed
    // the connection, the socket failed, the rest of a line did not come or
    // the line grew beyond kMaxLineLength.
    int receive(Platform::Socket& socket, std::vector<char>& line) override;

private:
    IDazCommDelegate* keepAliveDelegate_;
};

} // namespace TRLN_Communications
