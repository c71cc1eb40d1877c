/*
 * Reads a file into memory only after its type, owner, mode and size pass, in the order open,
 * fstat, judge(), size limit, readAll(). The first step that fails decides the Refusal and leaves
 * the content unset.
 */
#include "Platform/TrustedConfigFile.h"

#include "Platform/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// Loops because one read may return fewer bytes than asked: of 100, a first read of 60 leaves 40
// for the next. Bytes appended since fstat are left out, and the final resize drops an unfilled
// tail.
void readAll(int fd, std::size_t size, std::string& content)
{
    content.assign(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, content.data() + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    content.resize(done);
}

} // namespace

TrustedConfigFile::Refusal TrustedConfigFile::judge(uid_t owner, mode_t mode, uid_t requiredOwner)
{
    if (!S_ISREG(mode))
        return Refusal::NotRegular;
    if (owner != requiredOwner)
        return Refusal::WrongOwner;
    // One bit is enough: 0664 is refused for its group bit, 0644 passes.
    if ((mode & (S_IWGRP | S_IWOTH)) != 0)
        return Refusal::WritableByOthers;
    return Refusal::None;
}

TrustedConfigFile::Result TrustedConfigFile::read(const std::filesystem::path& path, uid_t requiredOwner,
                                                  std::size_t maximumBytes)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer, which judge() then
    // refuses as NotRegular. O_NOFOLLOW covers the last path component only; a link there fails
    // with ELOOP and becomes Unreadable.
    const int fd = FileDescriptor::openRetrying(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return {std::nullopt, errno == ENOENT ? Refusal::Missing : Refusal::Unreadable};
    const FileDescriptor descriptor(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return {std::nullopt, Refusal::Unreadable};
    const Refusal refusal = judge(status.st_uid, status.st_mode, requiredOwner);
    if (refusal != Refusal::None)
        return {std::nullopt, refusal};
    // Tested before readAll() allocates the full size at once.
    if (static_cast<std::size_t>(status.st_size) > maximumBytes)
        return {std::nullopt, Refusal::TooLarge};
    std::string content;
    readAll(fd, static_cast<std::size_t>(status.st_size), content);
    return {std::move(content), Refusal::None};
}

const char* TrustedConfigFile::describe(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None: return "trusted";
    case Refusal::Missing: return "missing";
    case Refusal::Unreadable: return "unreadable";
    case Refusal::NotRegular: return "not a regular file";
    case Refusal::WrongOwner: return "owned by another user";
    case Refusal::WritableByOthers: return "writable by group or others";
    case Refusal::TooLarge: return "too large";
    }
    return "refused";
}

} // namespace Platform
