/*
 * Checks a shared-memory name and byte count, opens the object and copies its leading bytes out.
 * readCopy tests the name first, then the count, then the object's size, and leaves the copying to
 * readDescriptor, which needs just an open descriptor. A refusal returns empty bytes with the
 * reason.
 */
#include "Platform/SharedMemory.h"

#include "Platform/FileDescriptor.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// Needs a name that isValidName accepts: front() on an empty string is undefined.
std::string objectName(const std::string& name)
{
    return name.front() == '/' ? name : "/" + name;
}

} // namespace

bool SharedMemory::isValidName(const std::string& name)
{
    if (name.empty())
        return false;
    // Only one leading slash is taken off, so "//a" still holds a slash and is refused.
    const std::string bare = name.front() == '/' ? name.substr(1) : name;
    return !bare.empty() && bare.size() <= 255 && bare.find('/') == std::string::npos
        && bare.find('\0') == std::string::npos && bare != "." && bare != "..";
}

std::optional<std::size_t> SharedMemory::parseByteCount(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    std::size_t count = 0;
    // A number too large for size_t comes back as an error, not as a wrapped value.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return count;
}

SharedMemory::Result SharedMemory::readCopy(const std::string& name, std::size_t byteCount)
{
    if (!isValidName(name))
        return {{}, Failure::BadName};
    if (byteCount == 0)
        return {{}, Failure::BadByteCount};
    const FileDescriptor fd(::shm_open(objectName(name).c_str(), O_RDONLY | O_CLOEXEC, 0));
    struct stat status {};
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || status.st_size < 0)
        return {{}, Failure::CannotOpen};
    // Refused before the buffer for byteCount is allocated.
    if (byteCount > static_cast<std::size_t>(status.st_size))
        return {{}, Failure::LargerThanObject};
    return readDescriptor(fd.get(), byteCount);
}

SharedMemory::Result SharedMemory::readDescriptor(int fd, std::size_t byteCount)
{
    Result result;
    result.bytes.resize(byteCount);
    std::size_t done = 0;
    while (done < byteCount) {
        // A short read goes on at the next offset: after 4096 of 10000 bytes, 5904 more are asked
        // for from offset 4096.
        const ssize_t got = ::pread(fd, result.bytes.data() + done, byteCount - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return {{}, got == 0 ? Failure::Shrunk : Failure::CannotRead};
        done += static_cast<std::size_t>(got);
    }
    return result;
}

} // namespace Platform
