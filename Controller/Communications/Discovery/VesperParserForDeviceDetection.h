#pragma once

#include "Controller/Communications/Discovery/UDP_Vesper_Param.h"
#include "Controller/Communications/Discovery/VesperParser.h"

#include <string>

namespace TRLN_Communications {

// Reads a device's answer to the SDP probe. The answer carries the
// command-info words 0x0011, 0x00F0, 0x0002 and at least eleven parameters in
// a fixed order: an error code, then the texts "MAC=", "IP=", "DNAME=",
// "PVER=", "KVER=", "SERNO=", "DLABEL=", "DEVID=", "DIPSW=", "ROTSW=" and,
// when the count is above eleven, "CNAME00=". The region sum must follow the
// last parameter read. Each text starts with its key, which is skipped
// without being compared.
//
// A text shorter than its key, a "MAC=" or "IP=" value without its six or
// four two-digit hexadecimal groups, or a decimal value that does not fit 32
// bits fails the parse.
class VesperParserForDeviceDetection : public VesperParser
{
public:
    static constexpr CommandInfo kDetectionReply{0x0011, 0x00F0, 0x0002};
    static constexpr std::uint16_t kMandatoryParameterCount = 11;

    VesperParserForDeviceDetection() = default;

    bool isMatchCommandInfo() const;
    // A copy of the parameters read.
    UDP_Vesper_Param getParam() const;

protected:
    bool parseParameters(const std::uint8_t* region, std::size_t available, std::size_t& used) override;

private:
    bool parseMandatory(ParameterCursor& cursor);
    bool parseMacAddress(ParameterCursor& cursor);
    bool parseIpAddress(ParameterCursor& cursor);
    bool parseText(ParameterCursor& cursor, const char* key, std::string& value);
    bool parseNumber(ParameterCursor& cursor, const char* key, std::uint8_t& value);

    UDP_Vesper_Param param_;
};

} // namespace TRLN_Communications
