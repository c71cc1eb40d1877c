#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// The receiving side of a hand-over through POSIX shared memory: another
// process creates a shared-memory object, fills it and passes its name and
// the number of bytes that count. The object is only ever opened read-only,
// and its bytes are copied into private memory before anyone parses them, so
// the writer cannot change them under the reader.
class SharedMemory
{
public:
    enum class Failure { None, BadName, BadByteCount, CannotOpen, LargerThanObject, CannotRead, Shrunk };

    struct Result
    {
        std::vector<char> bytes;
        Failure failure = Failure::None;
    };

    // A name of the form "/name" or "name": not empty, at most 255
    // characters, no further "/", not "." or "..".
    static bool isValidName(const std::string& name);

    // An unsigned decimal number (digits only); nothing for any other text
    // or a number too large for a size.
    static std::optional<std::size_t> parseByteCount(const std::string& text);

    // Copies the first `byteCount` bytes (at least 1, at most the object's
    // size) of the named object.
    static Result readCopy(const std::string& name, std::size_t byteCount);

    // Copies the first `byteCount` bytes of an open object with pread, so a
    // writer that shrinks the object meanwhile costs a failure (Shrunk when
    // the object ends before `byteCount`), never the process.
    static Result readDescriptor(int fd, std::size_t byteCount);
};

} // namespace Platform
