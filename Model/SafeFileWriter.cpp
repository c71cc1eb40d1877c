#include "Model/SafeFileWriter.h"

#include "Platform/FileSystem.h"

#include <cstdio>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace {

using Writer = std::function<bool(const std::filesystem::path&, std::ofstream&)>;

void notifyOpenFailure(const std::function<void()>& onOpenFailure)
{
    if (!onOpenFailure)
        return;
    try {
        onOpenFailure();
    } catch (...) {
        // The result is false either way; the callback's exception must not
        // escape.
    }
}

std::filesystem::path tempPrefix(const std::filesystem::path& target)
{
    std::filesystem::path prefix = target;
    prefix += "_tmp";
    return prefix;
}

// Runs the writer on the stream open on `temp`; true when it wrote
// everything.
bool runWriter(const std::filesystem::path& temp, std::ofstream& stream, const Writer& writer)
{
    if (!writer(temp, stream))
        return false;
    if (stream.is_open())
        stream.close();
    return !stream.bad() && !stream.fail();
}

// The old target's permission bits, when there is an old target.
std::optional<std::filesystem::perms> targetPermissions(const std::filesystem::path& target)
{
    std::error_code ec;
    const auto status = std::filesystem::status(target, ec);
    if (ec || !std::filesystem::exists(status))
        return std::nullopt;
    return status.permissions();
}

// Renames the finished temporary file over the target and flushes the
// folder. The new content is in place once the rename succeeded; a failure
// to flush the folder cannot undo that, so it does not change the result.
bool replaceTarget(const std::filesystem::path& temp, const std::filesystem::path& target)
{
    if (std::rename(temp.c_str(), target.c_str()) != 0)
        return false;
    std::error_code ec;
    Platform::FileSystem::syncFolder(target.parent_path(), ec);
    return true;
}

// An unnamed temporary file, closed (and so gone, unless it was named) when
// the scope ends.
class UnnamedFile
{
public:
    explicit UnnamedFile(int fd) : m_fd(fd) {}
    UnnamedFile(const UnnamedFile&) = delete;
    UnnamedFile& operator=(const UnnamedFile&) = delete;
    ~UnnamedFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

enum class Outcome { Written, Failed, Unsupported };

// The unnamed way: the content goes into a file without a name, which gets
// its name only once it is complete, just before the rename. A process
// killed while writing leaves nothing behind.
Outcome writeViaUnnamedTemp(const std::filesystem::path& target, std::ios::openmode mode,
                            const std::function<void()>& onOpenFailure, const Writer& writer)
{
    std::error_code ec;
    const UnnamedFile file(Platform::FileSystem::openUnnamedFile(target.parent_path(), ec));
    if (file.fd() < 0) {
        if (ec == std::errc::operation_not_supported)
            return Outcome::Unsupported;
        notifyOpenFailure(onOpenFailure);
        return Outcome::Failed;
    }
    const std::filesystem::path reopened = Platform::FileSystem::descriptorPath(file.fd());
    std::ofstream stream(reopened, mode | std::ios::out);
    if (!stream.is_open())
        return Outcome::Unsupported; // no /proc to reach the file through
    if (!runWriter(reopened, stream, writer))
        return Outcome::Failed;
    const auto permissions = targetPermissions(target);
    if ((permissions && !Platform::FileSystem::setPermissions(file.fd(), *permissions, ec))
        || !Platform::FileSystem::syncFile(file.fd(), ec))
        return Outcome::Failed;
    const auto temp = Platform::FileSystem::nameUnnamedFile(file.fd(), tempPrefix(target), ec);
    if (!temp)
        return Outcome::Failed;
    if (replaceTarget(*temp, target))
        return Outcome::Written;
    std::filesystem::remove(*temp, ec);
    return Outcome::Failed;
}

} // namespace

namespace SafeFileWriterDetail {

bool writeViaNamedTemp(const std::filesystem::path& target, std::ios::openmode mode,
                       const std::function<void()>& onOpenFailure, const Writer& writer)
{
    std::optional<std::filesystem::path> temp;
    try {
        std::error_code ec;
        temp = Platform::FileSystem::createUniqueFile(tempPrefix(target), ec);
        if (!temp) {
            notifyOpenFailure(onOpenFailure);
            return false;
        }
        std::ofstream stream(*temp, mode | std::ios::out);
        if (!stream.is_open())
            notifyOpenFailure(onOpenFailure);
        const auto permissions = targetPermissions(target);
        if (stream.is_open() && runWriter(*temp, stream, writer)
            && (!permissions || Platform::FileSystem::setPermissions(*temp, *permissions, ec))
            && Platform::FileSystem::syncFile(*temp, ec) && replaceTarget(*temp, target))
            return true;
    } catch (...) {
        // Treated as any other failure below.
    }
    if (temp) {
        std::error_code ignored;
        std::filesystem::remove(*temp, ignored);
    }
    return false;
}

} // namespace SafeFileWriterDetail

bool writeFileViaTemp(const std::filesystem::path& target, std::ios::openmode mode,
                      const std::function<void()>& onOpenFailure, const Writer& writer)
{
    if (!writer)
        return false;
    try {
        switch (writeViaUnnamedTemp(target, mode, onOpenFailure, writer)) {
        case Outcome::Written:
            return true;
        case Outcome::Failed:
            return false;
        case Outcome::Unsupported:
            break;
        }
    } catch (...) {
        return false;
    }
    return SafeFileWriterDetail::writeViaNamedTemp(target, mode, onOpenFailure, writer);
}
