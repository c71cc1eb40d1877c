#pragma once

#include <filesystem>
#include <optional>
#include <system_error>

// The few POSIX file operations that std::filesystem does not offer and that
// a safe file replace needs. Every function reports failure through its
// return value and the error code (an errno value in the generic category);
// none throws.
namespace Platform::FileSystem {

// Creates a new, empty regular file whose path is `prefix` followed by six
// random letters and digits ("<folder>/panel.kqztk_tmp" gives, for example,
// "<folder>/panel.kqztk_tmpAbC123"). The file is created exclusively (never
// an existing file, never through a symbolic link) with the permissions
// 0666 minus the process umask, like any new file, and closed again.
// Returns its path, or nothing with `ec` set (the folder is missing or not a
// folder, cannot be written, or no free name was found).
std::optional<std::filesystem::path> createUniqueFile(const std::filesystem::path& prefix, std::error_code& ec);

// Opens a new regular file that has no name yet (O_TMPFILE) in `folder`, for
// writing, with the permissions 0666 minus the process umask. Returns its
// descriptor, or -1 with `ec` set; `ec` is
// std::errc::operation_not_supported when the folder's file system (or the
// kernel) cannot create such a file.
int openUnnamedFile(const std::filesystem::path& folder, std::error_code& ec);

// Gives the unnamed file open as `fd` a new name made as createUniqueFile
// makes it (`prefix` plus six random characters, never an existing name),
// and returns that name, or nothing with `ec` set.
std::optional<std::filesystem::path> nameUnnamedFile(int fd, const std::filesystem::path& prefix,
                                                     std::error_code& ec);

// A path under which the file open as `fd` can be opened again
// ("/proc/self/fd/<fd>").
std::filesystem::path descriptorPath(int fd);

// setPermissions and syncFile on an open descriptor.
bool setPermissions(int fd, std::filesystem::perms permissions, std::error_code& ec);
bool syncFile(int fd, std::error_code& ec);

// Gives the regular file at `file` the permission bits `permissions`
// (only the 0777 bits are used). A symbolic link is not followed and anything
// but a regular file is refused.
bool setPermissions(const std::filesystem::path& file, std::filesystem::perms permissions, std::error_code& ec);

// Flushes the data and metadata of the regular file at `file` to its device
// (fsync). The file is opened read-only; a symbolic link is not followed and
// anything but a regular file is refused.
bool syncFile(const std::filesystem::path& file, std::error_code& ec);

// Flushes the folder's entries (for example a rename inside it) to its
// device. An empty path means the current folder.
bool syncFolder(const std::filesystem::path& folder, std::error_code& ec);

} // namespace Platform::FileSystem
