/*
 * Reads the player's state: plain texts go through a table of member pointers, while the numbers,
 * the album art id and the packed attribute bits have their own branches. Equality covers the
 * fields listed in fields(), which leaves out the updated flag.
 */
#include "Controller/Communications/KXC/Records/KxcNetusbPlayInfo.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

#include <map>

namespace TRLN_Communications {

namespace {

// The position here is the index in attributeFlags, the value is the bit to test. An attribute of
// 5 has bits 0 and 2 set, so flags 0 and 1 become true. The length must match AttributeFlags.
constexpr std::array<int, 7> kAttributeBits = {0, 2, 1, 3, 4, 7, 8};

} // namespace

void KxcNetusbPlayInfo::readMember(const Entry& member)
{
    // Built once on the first call and shared by all objects, since it holds member pointers
    // rather than addresses.
    static const std::map<std::string, std::string KxcNetusbPlayInfo::*> texts = {
        {"input", &KxcNetusbPlayInfo::input},           {"playback", &KxcNetusbPlayInfo::playback},
        {"repeat", &KxcNetusbPlayInfo::repeat},         {"shuffle", &KxcNetusbPlayInfo::shuffle},
        {"artist", &KxcNetusbPlayInfo::artist},         {"album", &KxcNetusbPlayInfo::album},
        {"track", &KxcNetusbPlayInfo::track},           {"albumart_url", &KxcNetusbPlayInfo::albumartUrl},
        {"usb_devicetype", &KxcNetusbPlayInfo::usbDevicetype},
    };
    if (const auto text = texts.find(member.first); text != texts.end()) {
        KxcValue::readText(member.second, this->*(text->second));
    } else if (member.first == "albumart_id") {
        KxcValue::readIdText(member.second, albumartId);
    } else if (member.first == "play_time") {
        KxcValue::readTime(member.second, playTime);
    } else if (member.first == "total_time") {
        KxcValue::readTime(member.second, totalTime);
    } else if (member.first == "attribute") {
        // A negative start value marks an unreadable attribute; the loop then does not run.
        std::int32_t bits = -1;
        KxcValue::readCount(member.second, bits);
        for (std::size_t i = 0; bits >= 0 && i < kAttributeBits.size(); ++i)
            attributeFlags[i] = ((static_cast<std::uint32_t>(bits) >> kAttributeBits[i]) & 1u) != 0;
    }
}

bool KxcNetusbPlayInfo::operator==(const KxcNetusbPlayInfo& other) const
{
    return fields() == other.fields();
}

} // namespace TRLN_Communications
