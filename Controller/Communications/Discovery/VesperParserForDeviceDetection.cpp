/*
 * Reads the parameter region of a detection reply into one parameter object. The base class calls
 * parseParameters after the header has passed; the parameters are then consumed strictly in order
 * through a shared cursor. Fields are stored as they are read, and the trailer is checked only
 * afterwards, so getParam gives a complete answer only after parse has returned kSuccess.
 */
#include "Controller/Communications/Discovery/VesperParserForDeviceDetection.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <limits>

namespace TRLN_Communications {

namespace {

// Accepts both cases: 'B' is lowered to 'b' and gives 11. The casts are needed because the
// character functions are undefined for negative char values.
bool hexDigit(char c, std::uint8_t& value)
{
    if (!std::isxdigit(static_cast<unsigned char>(c)))
        return false;
    value = static_cast<std::uint8_t>(std::isdigit(static_cast<unsigned char>(c))
                                          ? c - '0'
                                          : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    return true;
}

// Groups of two hexadecimal digits with one separator character (any)
// between them: "00:11:22" gives 0x00 0x11 0x22.
bool readHexGroups(const std::string& text, std::uint8_t* bytes, std::size_t groups)
{
    // Six groups need 17 characters and four need 11, as the last group has no separator. Longer
    // text is accepted and its tail ignored.
    if (text.size() < groups * 3 - 1)
        return false;
    for (std::size_t i = 0; i < groups; ++i) {
        std::uint8_t high = 0;
        std::uint8_t low = 0;
        if (!hexDigit(text[3 * i], high) || !hexDigit(text[3 * i + 1], low))
            return false;
        // "C0:A8:01:14" gives 192.168.1.20. Groups before a bad one have already been written when
        // the function fails.
        bytes[i] = static_cast<std::uint8_t>((high << 4) | low);
    }
    return true;
}

// The number at the start of the text (blanks and a sign allowed first);
// 0 when there are no digits. False when it does not fit 32 bits.
bool leadingNumber(const std::string& text, std::int64_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    std::int64_t magnitude = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Testing after each digit keeps the 64-bit value from overflowing however many digits
        // follow. Text after the digits is ignored, so "12abc" gives 12.
        if (magnitude > std::numeric_limits<std::uint32_t>::max())
            return false;
    }
    value = negative ? -magnitude : magnitude;
    // Accepted values run from -2147483648 to 4294967295, the signed and unsigned 32-bit ranges
    // together.
    return value >= std::numeric_limits<std::int32_t>::min();
}

} // namespace

bool VesperParserForDeviceDetection::isMatchCommandInfo() const
{
    // The probe's first word is 0x8010, so a probe is not taken for an answer.
    return commandInfo() == kDetectionReply;
}

UDP_Vesper_Param VesperParserForDeviceDetection::getParam() const
{
    return param_;
}

bool VesperParserForDeviceDetection::parseParameters(const std::uint8_t* region, std::size_t available,
                                                     std::size_t& used)
{
    used = 0;
    // Cleared before the first check, so a rejected frame cannot leave values of an earlier answer
    // behind.
    param_.clear();
    if (!isMatchCommandInfo())
        return false;
    ParameterCursor cursor;
    cursor.data = region;
    cursor.size = available;
    const std::uint8_t* countBytes = nullptr;
    if (!cursor.take(2, &countBytes))
        return false;
    const std::uint16_t count = getData_16(countBytes);
    if (count < kMandatoryParameterCount || !parseMandatory(cursor))
        return false;
    // Any count above eleven leads to one more text being read, not more.
    if (count > kMandatoryParameterCount && !parseText(cursor, "CNAME00=", param_.cName00))
        return false;
    if (!checkRegionSum(cursor))
        return false;
    used = cursor.position;
    return true;
}

bool VesperParserForDeviceDetection::parseMandatory(ParameterCursor& cursor)
{
    // The chain follows the order in the frame and stops at the first failure; reordering it would
    // put values into the wrong fields.
    return parseErrorCode(cursor) && parseMacAddress(cursor) && parseIpAddress(cursor)
           && parseText(cursor, "DNAME=", param_.deviceName) && parseText(cursor, "PVER=", param_.pVer)
           && parseText(cursor, "KVER=", param_.kVer) && parseText(cursor, "SERNO=", param_.serialNo)
           && parseText(cursor, "DLABEL=", param_.dLabel) && parseNumber(cursor, "DEVID=", param_.deviceId)
           && parseNumber(cursor, "DIPSW=", param_.dipSwitch) && parseNumber(cursor, "ROTSW=", param_.rotSwitch);
}

bool VesperParserForDeviceDetection::parseMacAddress(ParameterCursor& cursor)
{
    std::string value;
    return parseText(cursor, "MAC=", value)
           && readHexGroups(value, param_.macAddress.data(), param_.macAddress.size());
}

bool VesperParserForDeviceDetection::parseIpAddress(ParameterCursor& cursor)
{
    std::string value;
    return parseText(cursor, "IP=", value) && readHexGroups(value, param_.ipAddress.data(), param_.ipAddress.size());
}

// Only the key's length is used: "DNAME=QRV3" gives "QRV3". Text as long as the key gives an empty
// value, not a failure.
bool VesperParserForDeviceDetection::parseText(ParameterCursor& cursor, const char* key, std::string& value)
{
    std::string text;
    const std::size_t keyLength = std::strlen(key);
    if (!getAnyByteParam(cursor, text) || text.size() < keyLength)
        return false;
    value = text.substr(keyLength);
    return true;
}

bool VesperParserForDeviceDetection::parseNumber(ParameterCursor& cursor, const char* key, std::uint8_t& value)
{
    std::string text;
    std::int64_t number = 0;
    if (!parseText(cursor, key, text) || !leadingNumber(text, number))
        return false;
    // Keeps the low eight bits: "5" gives 5, "260" gives 4 and "-1" gives 255. Text without digits
    // gives 0.
    value = static_cast<std::uint8_t>(static_cast<std::uint64_t>(number) & 0xFFu);
    return true;
}

} // namespace TRLN_Communications
