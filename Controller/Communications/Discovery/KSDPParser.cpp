/*
 * Checks and decodes a datagram from front to back. parse verifies the magic and the total length,
 * parseHeader reads the fixed fields, the service name and the body length, and the virtual
 * parseBody gets what remains. Fields are stored as they are read, so after a failure the record
 * may be partly filled; use it only after kSuccess.
 */
#include "Controller/Communications/Discovery/KSDPParser.h"

#include "Controller/Communications/Transport/BigEndian.h"

#include <algorithm>
#include <string>

namespace TRLN_Communications {

namespace {

// Offsets from the start of the datagram.
constexpr std::size_t kFlagsOffset = 6;
constexpr std::size_t kFamilyOffset = 7;
constexpr std::size_t kAddressOffset = 8;
// The address field takes 16 bytes for either family, so the MAC address starts at 8 + 16 = 24 and
// the name length follows at 24 + 6 = 30.
constexpr std::size_t kMacOffset = 24;
constexpr std::size_t kNameLengthOffset = 30;
constexpr std::size_t kNameOffset = 31;

} // namespace

KSDPParser::~KSDPParser() = default;

void KSDPParser::clear()
{
    base_.clear();
}

int KSDPParser::parse(const std::uint8_t* data, std::size_t length)
{
    // Done before any check, so that even a rejected datagram leaves no values from the one before
    // it.
    clear();
    // checkMagic must stay first: it also proves that data is not null and that the two length
    // bytes exist.
    if (!checkMagic(data, length) || length != BigEndian::read(data + KSDPBase::kMagicSize, 2) + KSDPBase::kPrefixSize)
        return kFailure;
    return parseHeader(data, length) ? kSuccess : kFailure;
}

int KSDPParser::parse(const char* data, std::size_t length)
{
    return parse(reinterpret_cast<const std::uint8_t*>(data), length);
}

KSDPBase KSDPParser::getBase() const
{
    return base_;
}

bool KSDPParser::checkMagic(const std::uint8_t* data, std::size_t length)
{
    return data != nullptr && length >= KSDPBase::kPrefixSize
           && std::equal(KSDPBase::kMagic.begin(), KSDPBase::kMagic.end(), data);
}

bool KSDPParser::parseHeader(const std::uint8_t* data, std::size_t length)
{
    // This bound must cover the fixed offsets read below, the last of which is the name length at
    // 30.
    if (length < KSDPBase::kPrefixSize + KSDPBase::kFixedHeaderSize)
        return false;
    parseFlags(data[kFlagsOffset]);
    if (!parseAddressFamily(data[kFamilyOffset]))
        return false;
    parseAddress(data + kAddressOffset);
    parseMacAddress(data + kMacOffset);
    const std::size_t nameLength = data[kNameLengthOffset];
    // Because bodyStart includes the body length field, the next check covers reading both the
    // name and that field. An 8-byte name gives 31 + 8 + 2 = 41.
    const std::size_t bodyStart = kNameOffset + nameLength + KSDPBase::kBodyLengthSize;
    if (bodyStart > length || !parseServiceName(data + kNameOffset, nameLength))
        return false;
    const std::size_t bodyLength = BigEndian::read(data + kNameOffset + nameLength, 2);
    // bodyStart is at most length here, so the subtraction cannot wrap. Both missing and surplus
    // bytes fail.
    if (bodyLength != length - bodyStart)
        return false;
    std::size_t position = bodyStart;
    // An empty body succeeds without parseBody. Requests depend on this, since
    // KSDPParserFileSend::parseBody fails when it finds no item.
    return bodyLength == 0 || parseBody(data, position, length) == kSuccess;
}

void KSDPParser::parseFlags(std::uint8_t flags)
{
    // A flags byte of 0x80, as KSDPGenerator writes for a response, gives 1, 0 and 0.
    base_.isResponse = (flags >> 7) & 0x1u;
    base_.headerBits6to4 = (flags >> 4) & 0x7u;
    base_.headerBits3to0 = flags & 0xFu;
}

bool KSDPParser::parseAddressFamily(std::uint8_t family)
{
    base_.addressFamily = family;
    return family == KSDPBase::kAddressFamilyIPv4 || family == KSDPBase::kAddressFamilyIPv6;
}

void KSDPParser::parseAddress(const std::uint8_t* bytes)
{
    std::copy(bytes, bytes + base_.address.size(), base_.address.begin());
}

void KSDPParser::parseMacAddress(const std::uint8_t* bytes)
{
    std::copy(bytes, bytes + base_.macAddress.size(), base_.macAddress.begin());
}

bool KSDPParser::parseServiceName(const std::uint8_t* name, std::size_t length)
{
    const std::string text(reinterpret_cast<const char*>(name), length);
    if (text != KSDPBase::kServiceFileSend && text != KSDPBase::kServiceDaz)
        return false;
    base_.serviceName = text;
    return true;
}

} // namespace TRLN_Communications
