/*
 * Recognises a probe datagram and builds the answer to it in three steps: the parameter region
 * with its texts, the frame around it, and the escaping. The order matters, since the sums and the
 * length are taken over unescaped bytes and escaping must come last. Multi-byte numbers go out
 * highest byte first.
 */
#include "tools/devsim/SdpAnswer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>

namespace devsim {

namespace {

constexpr std::uint8_t kFrameCode = 0xC0;
constexpr std::uint8_t kEscape = 0xDB;
constexpr std::uint8_t kEscapedFrameCode = 0xDC;
constexpr std::uint8_t kEscapedEscape = 0xDD;

constexpr std::size_t kProbeSize = 45;
// The answer has its command words at the same place: 1 frame code, 2 length bytes, 24 block bytes
// and 3 header bytes make 30.
constexpr std::size_t kCommandWordsOffset = 30;
constexpr std::array<std::uint8_t, 6> kProbeWords{0x80, 0x10, 0x00, 0xF0, 0x00, 0x02};
constexpr std::array<std::uint8_t, 6> kAnswerWords{0x00, 0x11, 0x00, 0xF0, 0x00, 0x02};
constexpr std::size_t kDeviceBlockSize = 24;

// The sum modulo 256, added up as unsigned and cut at the end: 0xF0 + 0x11 = 0x101 gives 0x01.
std::uint8_t sum(std::vector<std::uint8_t>::const_iterator first, std::vector<std::uint8_t>::const_iterator last)
{
    return static_cast<std::uint8_t>(std::accumulate(first, last, 0u));
}

void appendUint16(std::vector<std::uint8_t>& bytes, std::size_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

void appendUint32(std::vector<std::uint8_t>& bytes, std::size_t value)
{
    appendUint16(bytes, value >> 16);
    appendUint16(bytes, value & 0xFFFFu);
}

// A marker byte, a four-byte length and the characters without a terminator. "IP=C0:A8:01:02" has
// 14, so it starts with 80 00 00 00 0E.
void appendText(std::vector<std::uint8_t>& region, const std::string& text)
{
    region.push_back(0x80);
    appendUint32(region, text.size());
    region.insert(region.end(), text.begin(), text.end());
}

std::string hexGroups(const std::uint8_t* bytes, std::size_t count)
{
    std::string text;
    // Room for a colon, two digits and the terminator.
    char group[4];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(group, sizeof group, i == 0 ? "%02X" : ":%02X", bytes[i]);
        text += group;
    }
    return text;
}

} // namespace

bool SdpAnswer::isProbe(const std::vector<std::uint8_t>& datagram)
{
    // The size is tested first, so the comparison, which reads up to offset 35, stays inside the
    // datagram.
    return datagram.size() >= kProbeSize && datagram[0] == kFrameCode
           && std::equal(kProbeWords.begin(), kProbeWords.end(), datagram.begin() + kCommandWordsOffset);
}

std::vector<std::uint8_t> SdpAnswer::build(const Identity& identity)
{
    return escape(frame(parameterRegion(identity)));
}

// Error code, then the eleven texts in their fixed order, then the sum.
std::vector<std::uint8_t> SdpAnswer::parameterRegion(const Identity& identity)
{
    const std::array<std::uint8_t, 4> ip{static_cast<std::uint8_t>(identity.address >> 24),
                                         static_cast<std::uint8_t>(identity.address >> 16),
                                         static_cast<std::uint8_t>(identity.address >> 8),
                                         static_cast<std::uint8_t>(identity.address)};
    const std::array<std::uint8_t, 6> mac{0x02, 0x00, ip[0], ip[1], ip[2], ip[3]};
    std::vector<std::uint8_t> region;
    appendUint16(region, 11);
    region.insert(region.end(), {0x04, 0x00, 0x00, 0x00, 0x00});
    appendText(region, "MAC=" + hexGroups(mac.data(), mac.size()));
    appendText(region, "IP=" + hexGroups(ip.data(), ip.size()));
    appendText(region, "DNAME=" + identity.modelName);
    appendText(region, "PVER=V1.00");
    appendText(region, "KVER=V1.00");
    appendText(region, "SERNO=DEVSIM" + std::to_string(identity.unitId));
    appendText(region, "DLABEL=devsim");
    appendText(region, "DEVID=" + std::to_string(identity.unitId));
    appendText(region, "DIPSW=0");
    appendText(region, "ROTSW=0");
    region.push_back(sum(region.begin(), region.end()));
    return region;
}

std::vector<std::uint8_t> SdpAnswer::frame(const std::vector<std::uint8_t>& region)
{
    // The two zeros hold the place of the length, which is known once the frame is complete.
    std::vector<std::uint8_t> bytes{kFrameCode, 0, 0};
    bytes.insert(bytes.end(), kDeviceBlockSize, 0);
    const std::size_t headerStart = bytes.size();
    bytes.insert(bytes.end(), {0x00, 0x00, 0x01});
    bytes.insert(bytes.end(), kAnswerWords.begin(), kAnswerWords.end());
    bytes.insert(bytes.end(), {0x00, 0x01});
    // Covers the 11 header bytes before it.
    bytes.push_back(sum(bytes.begin() + static_cast<std::ptrdiff_t>(headerStart), bytes.end()));
    bytes.insert(bytes.end(), region.begin(), region.end());
    // Starts at the header again, so it takes in the header's sum and the region with its own sum.
    bytes.push_back(sum(bytes.begin() + static_cast<std::ptrdiff_t>(headerStart), bytes.end()));
    // Starts behind the length bytes, which are still zero here and are left out of the sum.
    bytes.push_back(sum(bytes.begin() + 3, bytes.end()));
    bytes.push_back(kFrameCode);
    // Leaves out the two frame codes and the length itself. A region of 200 bytes makes a frame of
    // 242, so the length is 238, sent as 00 EE.
    bytes[1] = static_cast<std::uint8_t>((bytes.size() - 4) >> 8);
    bytes[2] = static_cast<std::uint8_t>(bytes.size() - 4);
    return bytes;
}

// Every byte between the two frame codes that equals a frame code or the
// escape byte goes out as a two-byte escape.
std::vector<std::uint8_t> SdpAnswer::escape(const std::vector<std::uint8_t>& frame)
{
    // The outer frame codes stay bare to mark the ends. Inside, C0 becomes DB DC and DB becomes DB
    // DD; without the second rule a plain DB would read as the start of an escape.
    std::vector<std::uint8_t> escaped{frame.front()};
    for (std::size_t i = 1; i + 1 < frame.size(); ++i) {
        if (frame[i] == kFrameCode || frame[i] == kEscape) {
            escaped.push_back(kEscape);
            escaped.push_back(frame[i] == kFrameCode ? kEscapedFrameCode : kEscapedEscape);
        } else {
            escaped.push_back(frame[i]);
        }
    }
    escaped.push_back(frame.back());
    return escaped;
}

} // namespace devsim
