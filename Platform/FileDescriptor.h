#pragma once

#include <sys/types.h>

namespace Platform {

// An open file descriptor, closed when the object goes (keeping errno, so
// that a failure being reported is not overwritten by the close).
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int get() const { return m_fd; }
    // Gives the descriptor up without closing it; it then stays open until
    // someone else closes it or the process ends.
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

    // open(2) with O_CLOEXEC added, retried when a signal interrupts it.
    static int openRetrying(const char* path, int flags, mode_t mode = 0);

private:
    int m_fd;
};

} // namespace Platform
