/*
 * Queues lines under a mutex and uses a pipe only to wake the reader; the bytes in it carry no
 * content. open() must come before posting, as it clears the queue and the stop flag.
 */
#include "tools/devsim/Mailbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace devsim {

Mailbox::~Mailbox()
{
    close();
}

bool Mailbox::open()
{
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    readFd_ = fds[0];
    writeFd_ = fds[1];
    lines_.clear();
    stop_ = false;
    return true;
}

void Mailbox::close()
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (int* fd : {&readFd_, &writeFd_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    lines_.clear();
}

int Mailbox::readFd() const
{
    return readFd_;
}

void Mailbox::post(const std::string& line)
{
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(line);
    wake();
}

void Mailbox::requestStop()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Set before the wake-up, so the woken thread already sees the flag.
    stop_ = true;
    wake();
}

bool Mailbox::stopRequested() const
{
    return stop_;
}

std::vector<std::string> Mailbox::takeAll()
{
    char buffer[256];
    // Drained before the lines are taken: a post in between costs at most a spare wake-up, whereas
    // the reverse order could swallow the wake-up of a line still queued.
    while (::read(readFd_, buffer, sizeof buffer) > 0) {
    }
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> taken;
    taken.swap(lines_);
    return taken;
}

// Called with the mutex held, so the pipe cannot close meanwhile. A full
// pipe already guarantees a pending wake-up, so a failed write is fine.
void Mailbox::wake()
{
    if (writeFd_ < 0)
        return;
    const char byte = 1;
    ssize_t written;
    do {
        written = ::write(writeFd_, &byte, 1);
    } while (written < 0 && errno == EINTR);
}

} // namespace devsim
