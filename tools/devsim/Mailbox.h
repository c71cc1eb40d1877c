#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace devsim {

// Hands lines and the stop request from any thread to the network
// thread, and wakes that thread's poll() through a pipe.
class Mailbox {
public:
    Mailbox() = default;
    Mailbox(const Mailbox&) = delete;
    Mailbox& operator=(const Mailbox&) = delete;
    ~Mailbox();

    bool open();
    void close();

    // The descriptor to poll for reading.
    int readFd() const;

    void post(const std::string& line);
    void requestStop();
    bool stopRequested() const;

    // Empties the pipe and returns every posted line in order.
    std::vector<std::string> takeAll();

private:
    void wake();

    int readFd_ = -1;
    int writeFd_ = -1;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

} // namespace devsim
