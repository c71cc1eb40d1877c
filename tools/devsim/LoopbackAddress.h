#pragma once

#include <netinet/in.h>

#include <string>

namespace devsim {

// Reads a dotted IPv4 text and accepts it only inside 127.0.0.0/8.
class LoopbackAddress {
public:
    // True and `address` filled (network order) for a loopback text;
    // false with a reason in `error` otherwise.
    static bool parse(const std::string& text, in_addr& address, std::string& error);
};

} // namespace devsim
