#pragma once

#include "Controller/Communications/Discovery/KSDPGenerator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TRLN_Communications {

// The "_kpa-qz-filesend" response of this host: a sequence of items, each a
// length byte L, a four-character tag and L - 4 value bytes. "OBF1" carries a
// key byte drawn fresh for every packet; "URI ", "SVN " and "HOST" carry the
// upload URL, server name and host name XOR-ed with that key, each left out
// when empty. A value longer than kMaxValueLength bytes cannot be sent.
class KSDPGenFileSendResponse : public KSDPGenerator
{
public:
    static constexpr std::size_t kMaxValueLength = 0xFF - 4;

    KSDPGenFileSendResponse();
    ~KSDPGenFileSendResponse() override;

    void setFileSendInfo(const std::string& uri, const std::string& serverName, const std::string& hostName);

protected:
    bool generateBody(std::vector<std::uint8_t>& body) override;

private:
    static std::uint8_t drawKey();
    static bool appendItem(std::vector<std::uint8_t>& body, const char* tag, const std::string& value,
                           std::uint8_t key);

    std::string uri_;
    std::string serverName_;
    std::string hostName_;
};

} // namespace TRLN_Communications
