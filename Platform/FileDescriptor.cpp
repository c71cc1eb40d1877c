/*
 * Owns one descriptor and opens paths, keeping errno meaningful for the caller.
 */
#include "Platform/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

FileDescriptor::~FileDescriptor()
{
    // A released or failed descriptor is -1, so there is nothing to close.
    if (m_fd >= 0) {
        const int saved = errno;
        ::close(m_fd);
        errno = saved;
    }
}

int FileDescriptor::openRetrying(const char* path, int flags, mode_t mode)
{
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace Platform
