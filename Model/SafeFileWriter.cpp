#include "Model/SafeFileWriter.h"

#include "Platform/FileSystem.h"

#include <cstdio>
#include <optional>
#include <system_error>

namespace {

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

// Writes through the temporary file and renames it over the target; false on
// any failure. The caller removes the temporary file when this fails.
bool writeAndReplace(const std::filesystem::path& target, const std::filesystem::path& temp,
                     std::ios::openmode mode, const std::function<void()>& onOpenFailure,
                     const std::function<bool(const std::filesystem::path&, std::ofstream&)>& writer)
{
    {
        std::ofstream stream(temp, mode | std::ios::out);
        if (!stream.is_open()) {
            notifyOpenFailure(onOpenFailure);
            return false;
        }
        if (!writer(temp, stream))
            return false;
        if (stream.is_open())
            stream.close();
        if (stream.bad() || stream.fail())
            return false;
    }

    std::error_code ec;
    const auto targetStatus = std::filesystem::status(target, ec);
    if (!ec && std::filesystem::exists(targetStatus)
        && !Platform::FileSystem::setPermissions(temp, targetStatus.permissions(), ec))
        return false;
    if (!Platform::FileSystem::syncFile(temp, ec))
        return false;
    if (std::rename(temp.c_str(), target.c_str()) != 0)
        return false;
    // The new content is in place; a failure to flush the folder cannot undo
    // that, so it does not change the result.
    Platform::FileSystem::syncFolder(target.parent_path(), ec);
    return true;
}

} // namespace

bool writeFileViaTemp(const std::filesystem::path& target, std::ios::openmode mode,
                      const std::function<void()>& onOpenFailure,
                      const std::function<bool(const std::filesystem::path&, std::ofstream&)>& writer)
{
    if (!writer)
        return false;

    std::optional<std::filesystem::path> temp;
    try {
        std::filesystem::path prefix = target;
        prefix += "_tmp";
        std::error_code ec;
        temp = Platform::FileSystem::createUniqueFile(prefix, ec);
        if (!temp) {
            notifyOpenFailure(onOpenFailure);
            return false;
        }
        if (writeAndReplace(target, *temp, mode, onOpenFailure, writer))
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
