#pragma once

#include <string>

namespace devsim {

// The part of a simulated video switcher that decides what it answers; the
// VovSimulator does the networking and the faults. answer() may be called
// from several connection threads at once.
class VovResponder {
public:
    struct Answer {
        std::string bytes; // written as they are (line ends included); empty: no answer
        bool close = false; // close the connection after writing them
    };

    virtual ~VovResponder() = default;

    // One request line, without its line end.
    virtual Answer answer(const std::string& line) = 0;
};

} // namespace devsim
