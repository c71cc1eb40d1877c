#pragma once

#include <string>

namespace devsim {

// The part of a simulated HTTP device that decides what it answers; the
// HttpSimulator does the networking and the faults. answer() may be called
// from several connection threads at once.
class HttpResponder {
public:
    struct Answer {
        unsigned status = 200;
        std::string contentType;
        std::string body;
    };

    virtual ~HttpResponder() = default;

    // method "GET" or "POST"; target with its query; body of a POST.
    virtual Answer answer(const std::string& method, const std::string& target, const std::string& body) = 0;
};

} // namespace devsim
