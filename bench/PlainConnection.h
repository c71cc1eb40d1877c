#pragma once

#include <cstdint>
#include <string>

// A blocking TCP connection to a dotted IPv4 address, opened the plainest
// way, for the bench's plain baseline programs.
class PlainConnection
{
public:
    // The connected socket, or -1 when the address is not one or the
    // connection cannot be made.
    static int open(const std::string& address, std::uint16_t port);
};
