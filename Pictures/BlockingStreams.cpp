/*
 * Repeats plain read and write calls until the whole buffer has moved, since one call on a pipe
 * may move fewer bytes.
 */
#include "Pictures/BlockingStreams.h"

#include <unistd.h>

#include <cerrno>

namespace Pictures::BlockingStreams {

bool readExactly(int fd, char* into, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t read = ::read(fd, into + got, size - got);
        if (read < 0 && errno == EINTR)
            continue;
        // Zero means end of input, so a frame cut partway also fails.
        if (read <= 0)
            return false;
        got += std::size_t(read);
    }
    return true;
}

bool writeAll(int fd, const char* from, std::size_t size)
{
    // With size 0 the loop is skipped and the result is true.
    std::size_t written = 0;
    while (written < size) {
        const ssize_t wrote = ::write(fd, from + written, size - written);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        written += std::size_t(wrote);
    }
    return true;
}

} // namespace Pictures::BlockingStreams
