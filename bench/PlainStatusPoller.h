#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// The plainest program that does what an idle kiosk does with an AV
// receiver on its HTTP status poll: one thread holds one TCP connection,
// sends the status requests one at a time as bare GET lines, reads each
// answer (headers up to the empty line, then Content-Length bytes of body)
// and reads its JSON body with QJsonDocument, waits `gap` between requests,
// and after the last one of a cycle waits `idle` before the next cycle.
// run() returns only when the connection cannot be made or is lost.
class PlainStatusPoller
{
public:
    PlainStatusPoller(std::string address, std::uint16_t port, std::vector<std::string> targets,
                      std::chrono::milliseconds gap, std::chrono::milliseconds idle);

    // Exit code for the process: 1 with a message on standard error.
    int run();

private:
    bool exchange(int socket, const std::string& target);

    std::string address_;
    std::uint16_t port_;
    std::vector<std::string> targets_;
    std::chrono::milliseconds gap_;
    std::chrono::milliseconds idle_;
};
