#pragma once

#include <string>
#include <utility>

namespace devsim {

// The part of a simulated HTTP device that decides what it answers; the
// HttpSimulator does the networking and the faults. answer() may be called
// from several connection threads at once.
class HttpResponder {
public:
    struct Answer {
        Answer(unsigned status = 200, std::string contentType = {}, std::string body = {})
            : status(status)
            , contentType(std::move(contentType))
            , body(std::move(body))
        {
        }
        // An answer of bytes that go out as they are, in place of the
        // response the other fields make: one that breaks HTTP's framing on
        // purpose.
        static Answer rawBytes(std::string bytes)
        {
            Answer answer;
            answer.raw = std::move(bytes);
            return answer;
        }

        unsigned status;
        std::string contentType;
        std::string body;
        std::string raw; // when not empty, sent in place of the response
    };

    virtual ~HttpResponder() = default;

    // method "GET" or "POST"; target with its query; body of a POST.
    virtual Answer answer(const std::string& method, const std::string& target, const std::string& body) = 0;
};

} // namespace devsim
