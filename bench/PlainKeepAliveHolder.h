#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// The plainest program that does what an idle kiosk does on its device
// links: one thread holds one TCP connection per address, sends each the
// keep-alive of an idle device without meters at once and then every
// `period`, and reads and drops what comes back. That keep-alive is the
// run-mode question, as the kiosk asks it on a link whose device has not
// answered since the keep-alive before. It sleeps in poll() until a reply
// arrives or the next keep-alive is due. run() returns only when a
// connection cannot be made or is lost.
class PlainKeepAliveHolder
{
public:
    PlainKeepAliveHolder(std::vector<std::string> addresses, std::uint16_t port, std::chrono::milliseconds period);

    // Exit code for the process: 1 with a message on standard error.
    int run();

private:
    std::vector<std::string> addresses_;
    std::uint16_t port_;
    std::chrono::milliseconds period_;
};
