#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TRLN_Communications {

// Reads the binary frames of SDP discovery (probe and answer share one
// layout). All numbers are big-endian; offsets count in the unescaped frame:
//
//   0       begin code 0xC0
//   1..2    length = frame size - 4
//   3..26   device block
//   27..38  header: command-info words at 3..4, 5..6, 7..8; byte 11 is the
//           8-bit sum of bytes 0..10
//   39..    parameter region of N bytes: a 16-bit count, the parameters and
//           the 8-bit sum of every preceding region byte
//   39+N    sum 1: 8-bit sum of the header and the parameter region
//   40+N    sum 2: 8-bit sum of everything from the device block to sum 1
//   41+N    end code 0xC0
//
// Subclasses read the parameter region. Nothing here reads outside the
// frame it is given, and nothing throws: a malformed frame fails the parse.
class VesperParser
{
public:
    static constexpr int kSuccess = 0;
    static constexpr int kFailure = 1;

    static constexpr std::uint8_t kFrameCode = 0xC0;
    static constexpr std::uint8_t kEscape = 0xDB;
    static constexpr std::uint8_t kEscapedFrameCode = 0xDC;
    static constexpr std::uint8_t kEscapedEscape = 0xDD;

    static constexpr std::size_t kLengthOffset = 1;
    static constexpr std::size_t kDeviceBlockOffset = 3;
    static constexpr std::size_t kHeaderOffset = 27;
    static constexpr std::size_t kHeaderSize = 12;
    static constexpr std::size_t kParameterOffset = 39;
    // Sum 1, sum 2 and the end code after the parameter region.
    static constexpr std::size_t kTrailerSize = 3;
    // The length field counts the frame without begin code, length and end code.
    static constexpr std::size_t kUncountedBytes = 4;

    // The parameter type bytes.
    static constexpr std::uint8_t kFourByteParameter = 0x04;
    static constexpr std::uint8_t kTextParameter = 0x80;

    using CommandInfo = std::array<std::uint16_t, 3>;

    VesperParser() = default;
    VesperParser(const VesperParser&) = default;
    VesperParser& operator=(const VesperParser&) = default;
    virtual ~VesperParser();

    // Parses one unescaped frame of `length` bytes: kSuccess or kFailure.
    int parse(const std::uint8_t* frame, std::size_t length);

    // The command-info words of the last header read; zero before.
    const CommandInfo& commandInfo() const;

    // The 8-bit sum of data[start, start + count); 0 when that range does not
    // lie within the `length` bytes of data.
    static std::uint8_t calcCheckSum(const std::uint8_t* data, std::size_t length, std::size_t start,
                                     std::size_t count);
    static bool checkBeginCode(std::uint8_t byte);
    static bool checkEndCode(std::uint8_t byte);
    // Removes the escapes of a received datagram: 0xDB 0xDC stands for 0xC0
    // and 0xDB 0xDD for 0xDB. Any other byte after 0xDB, or 0xDB as the last
    // byte, makes the datagram invalid (false).
    static bool decodeSlip(const std::uint8_t* source, std::size_t sourceLength, std::vector<std::uint8_t>& destination);
    static std::uint16_t getData_16(const std::uint8_t* data);
    static std::uint32_t getData_32(const std::uint8_t* data);

protected:
    // Walks the parameter region, keeping its running size and sum.
    struct ParameterCursor
    {
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;     // bytes available in the region
        std::size_t position = 0; // the running size
        std::uint8_t sum = 0;     // sum of every byte consumed

        bool has(std::size_t count) const;
        // Consumes count bytes into the running sum; false when they are not there.
        bool take(std::size_t count, const std::uint8_t** bytes);
    };

    // Reads the parameter region of `available` bytes. On success `used` is
    // the region's size N (count, parameters and region sum).
    virtual bool parseParameters(const std::uint8_t* region, std::size_t available, std::size_t& used) = 0;

    // One four-byte parameter (type 0x04): its value bytes.
    static bool get4ByteParam(ParameterCursor& cursor, std::array<std::uint8_t, 4>& value);
    // One text parameter (type 0x80, 32-bit length, text): the text.
    static bool getAnyByteParam(ParameterCursor& cursor, std::string& text);
    // The leading error-code parameter: read, not interpreted.
    static bool parseErrorCode(ParameterCursor& cursor);
    // The region sum: the byte at the running size equals the running sum.
    static bool checkRegionSum(ParameterCursor& cursor);

private:
    bool parseHeader(const std::uint8_t* header);
    static bool checkTrailer(const std::uint8_t* frame, std::size_t length, std::size_t regionSize);

    CommandInfo commandInfo_{};
};

} // namespace TRLN_Communications
