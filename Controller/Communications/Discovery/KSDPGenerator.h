#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TRLN_Communications {

// Builds KSDP packets (layout in KSDPBase): the header names the sender's
// IPv4 address and the service, subclasses supply the body. A packet that
// cannot be built (a service name or body value too long for its length
// byte, or more than 1518 bytes in all) is not built: generate fails and the
// previous packet stays.
class KSDPGenerator
{
public:
    KSDPGenerator(bool isResponse, std::string serviceName);
    KSDPGenerator(const KSDPGenerator&) = delete;
    KSDPGenerator& operator=(const KSDPGenerator&) = delete;
    virtual ~KSDPGenerator();

    // The sender address written into the header, host byte order.
    virtual void setAddress(std::uint32_t ownAddress);

    // Builds header, body and packet; false when the packet cannot be built.
    bool generate();
    // Builds the header alone; false when the service name is too long.
    bool generateHeader();

    // The last packet built; empty before the first.
    const std::vector<std::uint8_t>& packet() const;
    bool isResponse() const;
    const std::string& serviceName() const;

protected:
    // Fills the (already emptied) body; false when it cannot be built. The
    // base leaves it empty.
    virtual bool generateBody(std::vector<std::uint8_t>& body);

private:
    static void appendUint16(std::vector<std::uint8_t>& bytes, std::size_t value);

    std::vector<std::uint8_t> packet_;
    std::vector<std::uint8_t> header_;
    std::vector<std::uint8_t> body_;
    bool isResponse_;
    std::string serviceName_;
    std::uint32_t ownAddress_ = 0;
};

} // namespace TRLN_Communications
