#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace devsim {

// Cuts a byte stream into lines at '\n', dropping a trailing '\r'.
// A line growing beyond the limit is thrown away up to its end.
class LineSplitter {
public:
    explicit LineSplitter(std::size_t maxLineBytes);

    // Appends every line completed by `data` to `lines`.
    void feed(const char* data, std::size_t size, std::vector<std::string>& lines);

private:
    void take(char c, std::vector<std::string>& lines);
    void finishLine(std::vector<std::string>& lines);

    std::size_t maxLineBytes_;
    std::string partial_;
    bool discarding_ = false;
};

} // namespace devsim
