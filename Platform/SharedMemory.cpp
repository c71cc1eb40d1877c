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

std::string objectName(const std::string& name)
{
    return name.front() == '/' ? name : "/" + name;
}

} // namespace

bool SharedMemory::isValidName(const std::string& name)
{
    if (name.empty())
        return false;
    const std::string bare = name.front() == '/' ? name.substr(1) : name;
    return !bare.empty() && bare.size() <= 255 && bare.find('/') == std::string::npos
        && bare.find('\0') == std::string::npos && bare != "." && bare != "..";
}

std::optional<std::size_t> SharedMemory::parseByteCount(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    std::size_t count = 0;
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
    // Mapping beyond the object's end would fault on the first read past it.
    if (byteCount > static_cast<std::size_t>(status.st_size))
        return {{}, Failure::LargerThanObject};
    void* view = ::mmap(nullptr, byteCount, PROT_READ, MAP_SHARED, fd.get(), 0);
    if (view == MAP_FAILED)
        return {{}, Failure::CannotMap};
    Result result;
    result.bytes.resize(byteCount);
    std::memcpy(result.bytes.data(), view, byteCount);
    ::munmap(view, byteCount);
    return result;
}

} // namespace Platform
