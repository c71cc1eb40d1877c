#pragma once

#include "tools/devsim/ListenSocket.h"
#include "tools/devsim/Mailbox.h"
#include "tools/devsim/SimulatorOptions.h"
#include "tools/devsim/UdpEndpoint.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devsim {

// A tablet kiosk app that takes uploaded files, on a loopback address: it
// answers the "_kpa-qz-filesend" search (from its own address and the
// discovery port, to the requester) with its upload URL, and takes uploads
// there:
//
//   POST /upload/?filename=<name> HTTP/1.1 with Expect: 100-Continue and
//   Content-Length, answered 100 Continue, then the body, answered
//   200 OK.
//
// A request without the Expect field, the filename query or Content-Length
// is answered 400. The options shape the answers: uploadStatus other than
// 200 is answered at once instead of 100 (a declined upload); the faults
// slow (every answer after slowDelay), silence (never answers), garbage (a
// line that is no status line), close-mid-body (closes halfway through the
// body) and refuse (the port is held, connections are refused). Every
// request is recorded.
class FileSendTablet {
public:
    using Options = SimulatorOptions;

    struct Upload {
        std::string target;
        std::string fileName; // the filename query, decoded
        std::string host;
        std::string userAgent;
        std::string expect;
        std::uint64_t contentLength = 0;
        std::string body;
        bool complete = false; // the whole body came and 200 was answered
    };

    static constexpr const char* kUploadPath = "/upload/";

    explicit FileSendTablet(Options options);
    FileSendTablet(const FileSendTablet&) = delete;
    FileSendTablet& operator=(const FileSendTablet&) = delete;
    ~FileSendTablet();

    bool start();
    void stop();

    const std::string& lastError() const;
    const Options& options() const;
    std::uint16_t discoveryPort() const;
    std::uint16_t port() const;
    std::string uploadUrl() const;

    std::vector<Upload> uploads() const;
    // Waits until `count` requests have been handled (answered, failed or
    // broken off).
    bool waitForUploads(std::size_t count, std::chrono::milliseconds timeout) const;
    // Waits until the heads of `count` requests have come in whole, before
    // any answer to them.
    bool waitForRequestHeads(std::size_t count, std::chrono::milliseconds timeout) const;
    std::size_t answerCount() const;

private:
    bool openEndpoints();
    void runDiscovery();
    void runUploads();
    void serve(int fd);
    bool readHead(int fd, std::string& head);
    bool readBody(int fd, Upload& upload);
    bool answer(int fd, int status);
    bool pause(std::chrono::milliseconds delay);
    bool waitReadable(int fd, std::chrono::milliseconds timeout);
    void record(Upload upload);

    Options options_;
    std::string lastError_;
    std::uint32_t hostAddress_ = 0;
    UdpEndpoint broadcast_;
    UdpEndpoint direct_;
    ListenSocket listener_;
    Mailbox discoveryMailbox_;
    Mailbox uploadMailbox_;
    std::thread discoveryThread_;
    std::thread uploadThread_;
    std::atomic<std::size_t> answers_{0};
    mutable std::mutex uploadsLock_;
    mutable std::condition_variable uploadsChanged_;
    std::vector<Upload> uploads_;
    std::size_t requestHeads_ = 0;
};

} // namespace devsim
