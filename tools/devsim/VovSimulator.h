#pragma once

#include "tools/devsim/ThreadedSimulator.h"
#include "tools/devsim/VovResponder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>

namespace devsim {

// A simulated video switcher speaking the VOV line protocol on a loopback
// address (TCP port 1100 unless the options say otherwise): request lines
// ended by CR LF, each answered by one line, on any number of connections,
// each served on a thread of its own. The fault modes silence, slow,
// garbage, overlong (the first answer is a line beyond every limit), close,
// close-after-line, refuse and close-mid-body (half an answer, then the
// connection closes) shape the answers.
//
// Every request is logged without its line end.
class VovSimulator : public ThreadedSimulator {
public:
    static constexpr std::uint16_t kDefaultPort = 1100;
    // The length of the overlong fault's line.
    static constexpr std::size_t kOverlongLineBytes = 8 * 1024;

    explicit VovSimulator(Options options);
    // With a responder of the caller's own in place of the switcher.
    VovSimulator(Options options, std::unique_ptr<VovResponder> responder);
    ~VovSimulator() override;

private:
    void prepare() override;
    void serve(int fd) override;
    // Answers one line as the fault mode shapes it; false when the
    // connection is to close.
    bool respond(int fd, const std::string& line, std::size_t lineNumber);
    std::string garbageLine();

    std::unique_ptr<VovResponder> responder_;
    std::mutex randomLock_;
    std::mt19937 random_;
};

} // namespace devsim
