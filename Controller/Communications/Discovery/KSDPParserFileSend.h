#pragma once

#include "Controller/Communications/Discovery/KSDPParser.h"
#include "Controller/Communications/Discovery/KSDP_QZ_FileSend.h"

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// Reads the body of a "_kpa-qz-filesend" response: items of a length byte L
// (above 4), a four-character tag and L - 4 value bytes, in any order. "OBF1"
// gives the key; the values of "URI ", "SVN " and "HOST" are XOR-ed with the
// key seen so far (0 before any "OBF1"); other tags are skipped. The URL is
// split into host, port and path when it has the form "http://host:port/path".
class KSDPParserFileSend : public KSDPParser
{
public:
    void clear() override;

    // A copy of the whole record.
    KSDP_QZ_FileSend getFileSend() const;
    std::uint8_t getKey() const;
    const std::string& getServerName() const;
    const std::string& getHostName() const;
    const std::string& getUrlHost() const;
    const std::string& getUrlPort() const;
    const std::string& getUrlPath() const;

protected:
    int parseBody(const std::uint8_t* data, std::size_t& position, std::size_t end) override;

private:
    void readItem(const std::string& tag, const std::uint8_t* value, std::size_t length);
    std::string decode(const std::uint8_t* value, std::size_t length) const;
    void splitUrl(const std::string& url);

    KSDP_QZ_FileSend fileSend_;
};

} // namespace TRLN_Communications
