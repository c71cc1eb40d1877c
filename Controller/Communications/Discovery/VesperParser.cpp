/*
 * Validates an SDP frame from its outer fields inward and leaves the parameter region to a
 * subclass. A received datagram goes through decodeSlip first, since parse expects unescaped
 * bytes. The header is read before the region, so a subclass can check the command-info words
 * before it reads parameters. The helpers for single parameters share one cursor, whose position
 * becomes the region size and whose sum is compared with the region's last byte.
 */
#include "Controller/Communications/Discovery/VesperParser.h"

#include "Controller/Communications/Transport/BigEndian.h"

#include <algorithm>

namespace TRLN_Communications {

VesperParser::~VesperParser() = default;

int VesperParser::parse(const std::uint8_t* frame, std::size_t length)
{
    // At least 39 + 3 = 42 bytes are needed, which makes every fixed offset below readable and
    // keeps the subtraction for `available` from wrapping.
    if (frame == nullptr || length < kParameterOffset + kTrailerSize || !checkBeginCode(frame[0]))
        return kFailure;
    if (getData_16(frame + kLengthOffset) + kUncountedBytes != length)
        return kFailure;
    if (!parseHeader(frame + kHeaderOffset))
        return kFailure;
    const std::size_t available = length - kParameterOffset - kTrailerSize;
    std::size_t used = 0;
    // The region has to fill the space exactly. checkTrailer relies on this: it indexes from the
    // region size without a bounds check of its own.
    if (!parseParameters(frame + kParameterOffset, available, used) || used != available)
        return kFailure;
    return checkTrailer(frame, length, used) ? kSuccess : kFailure;
}

const VesperParser::CommandInfo& VesperParser::commandInfo() const
{
    return commandInfo_;
}

std::uint8_t VesperParser::calcCheckSum(const std::uint8_t* data, std::size_t length, std::size_t start,
                                        std::size_t count)
{
    // Written as a subtraction so that start + count cannot overflow. The 0 returned here looks
    // the same as a real sum of 0.
    if (data == nullptr || start > length || count > length - start)
        return 0;
    std::uint8_t sum = 0;
    for (std::size_t i = start; i < start + count; ++i)
        sum = static_cast<std::uint8_t>(sum + data[i]);
    return sum;
}

bool VesperParser::checkBeginCode(std::uint8_t byte)
{
    return byte == kFrameCode;
}

bool VesperParser::checkEndCode(std::uint8_t byte)
{
    return byte == kFrameCode;
}

// Turns DB DC 05 into C0 05. The unescaped frame codes at both ends pass through unchanged. On
// failure the destination keeps what was decoded so far, and an empty non-null source succeeds
// with an empty result, which parse then rejects.
bool VesperParser::decodeSlip(const std::uint8_t* source, std::size_t sourceLength,
                              std::vector<std::uint8_t>& destination)
{
    destination.clear();
    if (source == nullptr)
        return false;
    destination.reserve(sourceLength);
    bool escaped = false;
    for (std::size_t i = 0; i < sourceLength; ++i) {
        const std::uint8_t byte = source[i];
        if (escaped) {
            if (byte != kEscapedFrameCode && byte != kEscapedEscape)
                return false;
            destination.push_back(byte == kEscapedFrameCode ? kFrameCode : kEscape);
            escaped = false;
        } else if (byte == kEscape) {
            escaped = true;
        } else {
            destination.push_back(byte);
        }
    }
    return !escaped;
}

// The caller guarantees two readable bytes.
std::uint16_t VesperParser::getData_16(const std::uint8_t* data)
{
    return static_cast<std::uint16_t>(BigEndian::read(data, 2));
}

std::uint32_t VesperParser::getData_32(const std::uint8_t* data)
{
    return BigEndian::read(data, 4);
}

bool VesperParser::ParameterCursor::has(std::size_t count) const
{
    // A text length comes from the frame and can be as large as 32 bits allow; comparing it with
    // the remainder avoids an overflowing addition.
    return position <= size && count <= size - position;
}

// On failure neither position nor sum changes. The returned pointer refers into the frame itself
// and is valid only as long as the frame is.
bool VesperParser::ParameterCursor::take(std::size_t count, const std::uint8_t** bytes)
{
    if (!has(count))
        return false;
    *bytes = data + position;
    for (std::size_t i = 0; i < count; ++i)
        sum = static_cast<std::uint8_t>(sum + data[position + i]);
    position += count;
    return true;
}

bool VesperParser::get4ByteParam(ParameterCursor& cursor, std::array<std::uint8_t, 4>& value)
{
    const std::uint8_t* type = nullptr;
    const std::uint8_t* bytes = nullptr;
    // The order of the conditions matters: the type byte may be read only after take has
    // succeeded. A failure can leave the cursor past the type byte.
    if (!cursor.take(1, &type) || *type != kFourByteParameter || !cursor.take(value.size(), &bytes))
        return false;
    std::copy(bytes, bytes + value.size(), value.begin());
    return true;
}

bool VesperParser::getAnyByteParam(ParameterCursor& cursor, std::string& text)
{
    const std::uint8_t* type = nullptr;
    const std::uint8_t* lengthBytes = nullptr;
    if (!cursor.take(1, &type) || *type != kTextParameter || !cursor.take(4, &lengthBytes))
        return false;
    const std::uint32_t length = getData_32(lengthBytes);
    const std::uint8_t* bytes = nullptr;
    // Checks the announced length against the region before any text is copied.
    if (!cursor.take(length, &bytes))
        return false;
    text.assign(reinterpret_cast<const char*>(bytes), length);
    return true;
}

// The value is dropped, but it must still be consumed to advance the cursor and enter the sum.
bool VesperParser::parseErrorCode(ParameterCursor& cursor)
{
    std::array<std::uint8_t, 4> ignored{};
    return get4ByteParam(cursor, ignored);
}

bool VesperParser::checkRegionSum(ParameterCursor& cursor)
{
    if (!cursor.has(1) || cursor.data[cursor.position] != cursor.sum)
        return false;
    // The sum byte counts towards the region size but not towards the sum.
    ++cursor.position;
    return true;
}

bool VesperParser::parseHeader(const std::uint8_t* header)
{
    // Checked before the words are stored, so a bad header leaves those of the previous one in
    // place.
    if (header[kHeaderSize - 1] != calcCheckSum(header, kHeaderSize, 0, kHeaderSize - 1))
        return false;
    commandInfo_ = {getData_16(header + 3), getData_16(header + 5), getData_16(header + 7)};
    return true;
}

// With a region of 3 bytes, sum 1 stands at 42 and covers 27..41, sum 2 stands at 43 and covers
// 3..42, and the end code stands at 44.
bool VesperParser::checkTrailer(const std::uint8_t* frame, std::size_t length, std::size_t regionSize)
{
    const std::size_t sum1At = kParameterOffset + regionSize;
    const std::uint8_t sum1 = calcCheckSum(frame, length, kHeaderOffset, sum1At - kHeaderOffset);
    const std::uint8_t sum2 = calcCheckSum(frame, length, kDeviceBlockOffset, sum1At + 1 - kDeviceBlockOffset);
    return frame[sum1At] == sum1 && frame[sum1At + 1] == sum2 && checkEndCode(frame[sum1At + 2]);
}

} // namespace TRLN_Communications
