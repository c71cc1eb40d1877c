/*
 * Assembles packets in stages. generate has generateHeader and the virtual generateBody fill their
 * own buffers, checks the total size and only then overwrites packet_. That order is what
 * preserves the earlier packet on failure, although header_ and body_ may already have changed by
 * then.
 */
#include "Controller/Communications/Discovery/KSDPGenerator.h"

#include "Controller/Communications/Discovery/KSDPBase.h"

#include <utility>

namespace TRLN_Communications {

namespace {

constexpr std::size_t kMaxNameLength = 0xFF;
constexpr std::uint8_t kResponseFlag = 0x80;
// Address bytes after the IPv4 address, then the MAC address.
constexpr std::size_t kZeroAddressTail = 12 + 6;

} // namespace

KSDPGenerator::KSDPGenerator(bool isResponse, std::string serviceName)
    : isResponse_(isResponse)
    , serviceName_(std::move(serviceName))
{
}

KSDPGenerator::~KSDPGenerator() = default;

void KSDPGenerator::setAddress(std::uint32_t ownAddress)
{
    ownAddress_ = ownAddress;
}

bool KSDPGenerator::generate()
{
    body_.clear();
    if (!generateHeader() || !generateBody(body_))
        return false;
    const std::size_t size = KSDPBase::kPrefixSize + header_.size() + KSDPBase::kBodyLengthSize + body_.size();
    // This limit also keeps both 16-bit length fields below from losing high bits.
    if (size > KSDPBase::kMaxPacketSize)
        return false;
    packet_.assign(KSDPBase::kMagic.begin(), KSDPBase::kMagic.end());
    // The field counts everything after itself. With an 8-byte service name and an empty body the
    // header has 33 bytes, so it holds 33 + 0 + 2 = 35 and the packet has 41 bytes.
    appendUint16(packet_, header_.size() + body_.size() + KSDPBase::kBodyLengthSize);
    packet_.insert(packet_.end(), header_.begin(), header_.end());
    appendUint16(packet_, body_.size());
    packet_.insert(packet_.end(), body_.begin(), body_.end());
    return true;
}

bool KSDPGenerator::generateHeader()
{
    header_.clear();
    if (serviceName_.size() > kMaxNameLength)
        return false;
    header_.push_back(isResponse_ ? kResponseFlag : 0);
    header_.push_back(KSDPBase::kAddressFamilyIPv4);
    // Writes the most significant byte first: 0x01020304 becomes 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        header_.push_back(static_cast<std::uint8_t>(ownAddress_ >> shift));
    // The zeros keep the name length at offset 6 + 2 + 4 + 18 = 30, where KSDPParser reads it.
    header_.insert(header_.end(), kZeroAddressTail, 0);
    header_.push_back(static_cast<std::uint8_t>(serviceName_.size()));
    header_.insert(header_.end(), serviceName_.begin(), serviceName_.end());
    return true;
}

const std::vector<std::uint8_t>& KSDPGenerator::packet() const
{
    return packet_;
}

bool KSDPGenerator::isResponse() const
{
    return isResponse_;
}

const std::string& KSDPGenerator::serviceName() const
{
    return serviceName_;
}

bool KSDPGenerator::generateBody(std::vector<std::uint8_t>& /*body*/)
{
    return true;
}

void KSDPGenerator::appendUint16(std::vector<std::uint8_t>& bytes, std::size_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

} // namespace TRLN_Communications
