#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace Platform {

// A configuration file that only its administrator may change: a regular
// file (not reached through a symbolic link) owned by the required user and
// not writable by group or others. Such a file may name other files that the
// program then reads.
class TrustedConfigFile
{
public:
    enum class Refusal { None, Missing, Unreadable, NotRegular, WrongOwner, WritableByOthers, TooLarge };

    struct Result
    {
        std::optional<std::string> content; // set only when the file is trusted
        Refusal refusal = Refusal::None;
    };

    // The decision on a file's owner and mode.
    static Refusal judge(uid_t owner, mode_t mode, uid_t requiredOwner);

    // Reads the whole file when it is trusted and at most `maximumBytes` long.
    // The checks are made on the opened descriptor, so a file swapped after
    // the check is never read.
    static Result read(const std::filesystem::path& path, uid_t requiredOwner, std::size_t maximumBytes);

    // A short English reason for a refusal, for warnings.
    static const char* describe(Refusal refusal);
};

} // namespace Platform
