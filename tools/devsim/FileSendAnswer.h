#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devsim {

// The tablet side of the file-send search: recognises a "_kpa-qz-filesend"
// request and builds the answer naming the upload URL, the server name and
// the host name, each XOR-ed with a key byte sent along ("OBF1").
class FileSendAnswer {
public:
    static constexpr const char* kService = "_kpa-qz-filesend";

    struct Identity {
        std::uint32_t address = 0; // IPv4, host byte order
        std::string uploadUrl;
        std::string serverName;
        std::string hostName;
        std::uint8_t key = 0x5A;
    };

    static bool isRequest(const std::vector<std::uint8_t>& datagram);
    // Values longer than 251 bytes are cut.
    static std::vector<std::uint8_t> build(const Identity& identity);
};

} // namespace devsim
