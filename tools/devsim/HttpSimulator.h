#pragma once

#include "tools/devsim/HttpResponder.h"
#include "tools/devsim/ThreadedSimulator.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace devsim {

// A simulated AV receiver that speaks HTTP on a loopback address: the KXC
// dialect (JSON answers) or the KNC dialect (XML posts), chosen by the
// options' protocol. Each connection is served on a thread of its own and
// may carry any number of requests. The fault modes slow, silence, close,
// refuse, oversized, wrong-length and close-mid-body shape the answers; an
// answer with raw bytes of its own goes out as they are (after the delay of
// the slow fault), and the connection stays open.
//
// Every request is logged as one line: "GET <target>", or for a request
// with a body "POST <target> Host=<host> <body>".
class HttpSimulator : public ThreadedSimulator {
public:
    // The body length the oversized fault announces.
    static constexpr std::uint64_t kOversizedLength = 1ull << 30;
    // How many body bytes more than it sends the wrong-length fault announces.
    static constexpr std::size_t kMissingBodyBytes = 64;

    explicit HttpSimulator(Options options);
    // With a responder of the caller's own in place of the protocol's.
    HttpSimulator(Options options, std::unique_ptr<HttpResponder> responder);
    ~HttpSimulator() override;

private:
    void prepare() override;
    void serve(int fd) override;
    bool respond(int fd, const HttpResponder::Answer& answer);

    std::unique_ptr<HttpResponder> responder_;
};

} // namespace devsim
