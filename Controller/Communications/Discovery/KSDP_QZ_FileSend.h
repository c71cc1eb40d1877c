#pragma once

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// The body of a "_kpa-qz-filesend" response: where the peer takes uploads
// and what it calls itself.
class KSDP_QZ_FileSend
{
public:
    KSDP_QZ_FileSend() = default;
    KSDP_QZ_FileSend(const KSDP_QZ_FileSend&) = default;
    KSDP_QZ_FileSend& operator=(const KSDP_QZ_FileSend&) = default;
    virtual ~KSDP_QZ_FileSend();

    void clear();

    // The byte every value was XOR-ed with.
    std::uint8_t key = 0;
    std::string serverName;
    std::string hostName;
    // The parts of the upload URL "http://host:port/path"; all empty when the
    // URL has another form.
    std::string urlHost;
    std::string urlPort;
    std::string urlPath;
};

} // namespace TRLN_Communications
