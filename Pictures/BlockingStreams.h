#pragma once

#include <cstddef>

// The picture helper's side of its pipes: plain blocking reads and writes
// of whole frames on its standard input and output.
namespace Pictures::BlockingStreams {

// Reads exactly `size` bytes from the blocking descriptor `fd`; false at
// its end or on an error.
bool readExactly(int fd, char* into, std::size_t size);
// Writes all `size` bytes to the blocking descriptor `fd`; false on an
// error.
bool writeAll(int fd, const char* from, std::size_t size);

} // namespace Pictures::BlockingStreams
