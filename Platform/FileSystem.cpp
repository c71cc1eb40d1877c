/*
 * Creates, names and flushes files and sets their permissions, turning errno into an error code at
 * the point of failure. A new file comes about in one of two ways: createUniqueFile makes an empty
 * one under a free name, while openUnnamedFile makes a nameless one that nameUnnamedFile can link
 * into a folder later. Both naming paths share the retry loop in tryUniqueNames and differ in the
 * call that claims a candidate. setPermissions and syncFile on a path go through openRegularFile
 * first and then act on the descriptor.
 */
#include "Platform/FileSystem.h"

#include "Platform/FileDescriptor.h"
#include "Platform/RandomSource.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::FileSystem {

namespace {

std::error_code lastError()
{
    return std::error_code(errno, std::generic_category());
}

// Opens an existing regular file read-only without following a symbolic
// link. O_NONBLOCK keeps a FIFO planted under the name from blocking the open;
// it has no effect on a regular file.
int openRegularFile(const std::filesystem::path& file, std::error_code& ec)
{
    const int fd = FileDescriptor::openRetrying(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        ec = lastError();
        return -1;
    }
    // The check runs on the open descriptor, not on the path, so renaming something else over the
    // path after the open cannot change its answer.
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        ec = lastError();
    else if (!S_ISREG(status.st_mode))
        ec = std::make_error_code(std::errc::invalid_argument);
    else
        return fd;
    ::close(fd);
    return -1;
}

bool fsyncDescriptor(int fd, std::error_code& ec)
{
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ec = lastError();
        return false;
    }
    return true;
}

// Tries names made of `prefix` and six random letters and digits until
// `create` (given a candidate, returning 0 or an errno value) succeeds with
// one that does not exist yet.
template <typename Create>
std::optional<std::filesystem::path> tryUniqueNames(const std::filesystem::path& prefix, std::error_code& ec,
                                                    Create create)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Leaves out the terminating NUL: 63 - 1 = 62 characters, so six places give 62^6, about 57
    // billion, names.
    static constexpr std::uint32_t kAlphabetSize = sizeof(kAlphabet) - 1;
    static constexpr int kAttempts = 100;

    ec.clear();
    try {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            std::string suffix(6, ' ');
            for (char& c : suffix)
                c = kAlphabet[RandomSource::below(kAlphabetSize)];
            // += extends the last path component; / would put the suffix inside a folder named by
            // the prefix.
            std::filesystem::path candidate = prefix;
            candidate += suffix;

            const int error = create(candidate);
            if (error == 0)
                return candidate;
            // Only EEXIST leads to another candidate; a different error, such as ENOENT for a
            // missing folder, ends the search at once.
            if (error != EEXIST) {
                ec = std::error_code(error, std::generic_category());
                return std::nullopt;
            }
        }
        ec = std::make_error_code(std::errc::file_exists);
    } catch (const std::bad_alloc&) {
        ec = std::make_error_code(std::errc::not_enough_memory);
    } catch (const std::system_error& error) {
        ec = error.code();
    }
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> createUniqueFile(const std::filesystem::path& prefix, std::error_code& ec)
{
    return tryUniqueNames(prefix, ec, [](const std::filesystem::path& candidate) {
        // O_EXCL makes the existence test and the creation one step, so two processes drawing the
        // same name cannot both get it; the later one sees EEXIST and draws again.
        const int fd = FileDescriptor::openRetrying(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (fd < 0)
            return errno;
        ::close(fd);
        return 0;
    });
}

int openUnnamedFile(const std::filesystem::path& folder, std::error_code& ec)
{
    ec.clear();
    // Without O_EXCL the nameless file may still be linked into the file system, which
    // nameUnnamedFile relies on. If it is never linked, it vanishes with its last descriptor.
    const int fd = FileDescriptor::openRetrying(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY, 0666);
    if (fd >= 0)
        return fd;
    // Kernels without O_TMPFILE see O_DIRECTORY and answer EISDIR; file
    // systems without it answer EOPNOTSUPP.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
        ec = std::make_error_code(std::errc::operation_not_supported);
    else
        ec = lastError();
    return -1;
}

std::filesystem::path descriptorPath(int fd)
{
    return std::filesystem::path("/proc/self/fd") / std::to_string(fd);
}

std::optional<std::filesystem::path> nameUnnamedFile(int fd, const std::filesystem::path& prefix,
                                                     std::error_code& ec)
{
    const std::filesystem::path source = descriptorPath(fd);
    return tryUniqueNames(prefix, ec, [&](const std::filesystem::path& candidate) {
        // AT_SYMLINK_FOLLOW makes linkat go through the /proc entry to the open file; without it
        // the call would try to link the symbolic link itself. An existing candidate gives EEXIST,
        // which sends tryUniqueNames to the next name.
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        // Without /proc, linking the descriptor itself needs a privilege a
        // normal user lacks, but costs nothing to try.
        if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH) == 0)
            return 0;
        return errno;
    });
}

bool setPermissions(int fd, std::filesystem::perms permissions, std::error_code& ec)
{
    ec.clear();
    // perms::all is 0777, so set-user-ID, set-group-ID and sticky bits are dropped from the
    // request; fchmod does not apply the umask.
    const auto bits = static_cast<mode_t>(permissions & std::filesystem::perms::all);
    if (::fchmod(fd, bits) != 0) {
        ec = lastError();
        return false;
    }
    return true;
}

bool syncFile(int fd, std::error_code& ec)
{
    ec.clear();
    return fsyncDescriptor(fd, ec);
}

bool setPermissions(const std::filesystem::path& file, std::filesystem::perms permissions, std::error_code& ec)
{
    ec.clear();
    // A failed open hands over -1, which the destructor skips; ec already holds the reason.
    const FileDescriptor fd(openRegularFile(file, ec));
    if (fd.get() < 0)
        return false;
    const auto bits = static_cast<mode_t>(permissions & std::filesystem::perms::all);
    if (::fchmod(fd.get(), bits) != 0) {
        ec = lastError();
        return false;
    }
    return true;
}

bool syncFile(const std::filesystem::path& file, std::error_code& ec)
{
    ec.clear();
    const FileDescriptor fd(openRegularFile(file, ec));
    return fd.get() >= 0 && fsyncDescriptor(fd.get(), ec);
}

bool syncFolder(const std::filesystem::path& folder, std::error_code& ec)
{
    ec.clear();
    // A folder cannot be opened for writing; a read-only descriptor is enough for fsync.
    const FileDescriptor fd(FileDescriptor::openRetrying(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (fd.get() < 0) {
        ec = lastError();
        return false;
    }
    return fsyncDescriptor(fd.get(), ec);
}

} // namespace Platform::FileSystem
