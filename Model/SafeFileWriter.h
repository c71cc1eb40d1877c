#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <ios>

// Replaces the file at `target` with new content so that, whatever happens,
// the target holds either its old content or the whole new content.
//
//  1. A new file with a unique name is created beside the target: the target's
//     file name + "_tmp" + six random characters (panel.kqztk is first written
//     as, for example, panel.kqztk_tmpAbC123). An output stream is opened on
//     it with `mode` plus std::ios::out (callers pass binary | trunc | out).
//     When that fails, `onOpenFailure` is called once (when given) and the
//     result is false.
//  2. `writer` gets the temporary file's path and the open stream, writes the
//     whole content, closes the stream and returns true; it returns false to
//     abandon the write. Closing the stream itself lets a failed final flush
//     show in the stream's state; a stream left open is closed here.
//  3. Only when the writer returned true and the stream is neither bad nor
//     failed: the temporary file gets the old target's permission bits (when
//     there is no target it keeps those of a new file, 0666 minus the umask),
//     its content is flushed to the device (fsync), it is renamed over the
//     target in one step (rename(2); the old target is never deleted first),
//     and the folder is flushed. Result true.
//
// Every failure (writer false, stream failed, missing writer, an exception
// from the writer or the callback, a refused chmod, fsync or rename) removes
// the temporary file and returns false, leaving the old target untouched. A
// missing writer is refused before anything is created. No exception
// escapes. Once the rename succeeded the result is true even if flushing the
// folder then fails: the new content is in place by then.
//
// A target that is a symbolic link is replaced by a regular file (the link
// itself is replaced, not the file it points to); the new file takes the
// permission bits of the file the link pointed to.
bool writeFileViaTemp(const std::filesystem::path& target, std::ios::openmode mode,
                      const std::function<void()>& onOpenFailure,
                      const std::function<bool(const std::filesystem::path&, std::ofstream&)>& writer);
