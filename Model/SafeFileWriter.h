#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ios>

// Replaces the file at `target` with new content so that, whatever happens,
// the target holds either its old content or the whole new content, and no
// temporary file is left behind even when the process is killed meanwhile.
//
//  1. A new file without a name is created in the target's folder
//     (O_TMPFILE), with the permissions of a new file (0666 minus the
//     umask). An output stream is opened on it through "/proc/self/fd/<n>"
//     with `mode` plus std::ios::out (callers pass binary | trunc | out).
//     When the file cannot be created (a missing folder, no right to write
//     there), `onOpenFailure` is called once (when given) and the result is
//     false.
//  2. `writer` gets that path (it reaches the same file) and the open stream,
//     writes the whole content, closes the stream and returns true; it
//     returns false to abandon the write. Closing the stream itself lets a
//     failed final flush show in the stream's state; a stream left open is
//     closed here.
//  3. Only when the writer returned true and the stream is neither bad nor
//     failed: the file gets the old target's permission bits (when there is
//     a target), its content is flushed to the device (fsync), it gets a
//     unique name beside the target (the target's file name + "_tmp" + six
//     random characters: panel.kqztk_tmpAbC123), that name is renamed over
//     the target in one step (rename(2); the old target is never deleted
//     first), and the folder is flushed. Result true.
//
// Where the file system or the kernel cannot create a file without a name,
// or /proc is missing, the same steps run on a file that has its unique
// "_tmp" name from the start (SafeFileWriterDetail::writeViaNamedTemp); a
// process killed while writing then leaves that file behind.
//
// Every failure (writer false, stream failed, missing writer, an exception
// from the writer or the callback, a refused chmod, fsync, link or rename)
// removes the temporary file and returns false, leaving the old target
// untouched. A missing writer is refused before anything is created. No
// exception escapes. Once the rename succeeded the result is true even if
// flushing the folder then fails: the new content is in place by then.
//
// A target that is a symbolic link is replaced by a regular file (the link
// itself is replaced, not the file it points to); the new file takes the
// permission bits of the file the link pointed to.
bool writeFileViaTemp(const std::filesystem::path& target, std::ios::openmode mode,
                      const std::function<void()>& onOpenFailure,
                      const std::function<bool(const std::filesystem::path&, std::ofstream&)>& writer);

// The bytes the temporary name adds to the target's file name ("_tmp" and six
// random characters): a target name is only writable when it is this much
// shorter than the folder's longest file name.
constexpr std::size_t safeReplaceTempNameExtra = 10;

namespace SafeFileWriterDetail {

// The steps above on a temporary file that is named from the start; the
// writer gets that file's path. Used where a file without a name cannot be
// made.
bool writeViaNamedTemp(const std::filesystem::path& target, std::ios::openmode mode,
                       const std::function<void()>& onOpenFailure,
                       const std::function<bool(const std::filesystem::path&, std::ofstream&)>& writer);

} // namespace SafeFileWriterDetail
