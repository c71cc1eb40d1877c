/*
 * Scrambles byte blocks by XOR with one key row and appends a four-byte trailer from which the row
 * can be found again. Writers draw a row, a table index and filler, XOR the body and store the
 * trailer; readers must decode the trailer first, as it alone tells them the row. The raw-pointer,
 * vector and in-place forms share the same helpers, so one form can read what another wrote under
 * the same keys.
 */
#include "Model/FileScrambler.h"

#include "Model/ScrambleKeys.h"
#include "Platform/RandomSource.h"

#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr std::size_t kTrailerSize = 4;
constexpr unsigned kIndexShift = 12;
constexpr std::uint32_t kNibble = 0xF;
// Table index 6 is accepted when reading but never chosen when writing.
constexpr unsigned kWrittenIndexCount = 6;
constexpr unsigned kReadIndexCount = ScrambleKeys::kPositionCount;

// Lays the index and then the row over the filler, clearing each nibble before setting it. With
// filler 0xFFFFFFFF, index 2 and row 5, the first step gives 0xFFFF2FFF; if p were 20, the second
// would give 0xFF5F2FFF. For reading to work, p must be at most 28 and keep the row nibble clear
// of bits 12 to 15.
std::uint32_t makeTrailer(unsigned row, unsigned tableIndex, std::uint32_t filler, const ScrambleKeys& keys)
{
    const unsigned p = keys.position(tableIndex);
    std::uint32_t trailer = filler;
    trailer = (trailer & ~(kNibble << kIndexShift)) | (static_cast<std::uint32_t>(tableIndex) << kIndexShift);
    trailer = (trailer & ~(kNibble << p)) | (static_cast<std::uint32_t>(row) << p);
    return trailer;
}

enum class TrailerCheck { Ok, BadIndex, BadRow };

// Reads the key row from the trailer in the last four of m >= 5 stored bytes.
TrailerCheck rowFromTrailer(const unsigned char* stored, std::size_t m, const ScrambleKeys& keys, unsigned& row)
{
    const unsigned char* t = stored + m - kTrailerSize;
    // Assembled byte by byte, so neither host byte order nor alignment matters; the casts precede
    // the shifts because a promoted signed int could overflow at << 24.
    const std::uint32_t trailer = static_cast<std::uint32_t>(t[0]) | static_cast<std::uint32_t>(t[1]) << 8
                                | static_cast<std::uint32_t>(t[2]) << 16 | static_cast<std::uint32_t>(t[3]) << 24;
    const unsigned tableIndex = (trailer >> kIndexShift) & kNibble;
    // Checked before the position lookup, which therefore only gets an index below
    // kReadIndexCount; row is left unset here.
    if (tableIndex >= kReadIndexCount)
        return TrailerCheck::BadIndex;
    row = (trailer >> keys.position(tableIndex)) & kNibble;
    return row < ScrambleKeys::kRowCount ? TrailerCheck::Ok : TrailerCheck::BadRow;
}

// XORs the n bytes at data, in place, with key row `row`.
void applyRow(unsigned char* data, std::size_t n, unsigned row, const ScrambleKeys& keys)
{
    // XOR undoes itself, so the same loop scrambles and descrambles. The key byte follows i
    // counted from data, so both directions must start at the same body byte.
    for (std::size_t i = 0; i < n; ++i)
        data[i] ^= keys.keyByte(row, i);
}

// Writes the four trailer bytes, little-endian, at `at`.
void writeTrailer(unsigned char* at, unsigned row, unsigned tableIndex, std::uint32_t filler, const ScrambleKeys& keys)
{
    const std::uint32_t trailer = makeTrailer(row, tableIndex, filler, keys);
    for (std::size_t i = 0; i < kTrailerSize; ++i)
        at[i] = static_cast<unsigned char>(trailer >> (8 * i));
}

// Writes the scrambled form of the n bytes at `in` to the n + 4 bytes at `dst`.
void scrambleInto(const unsigned char* in, std::size_t n, unsigned char* dst, unsigned row, unsigned tableIndex,
                  std::uint32_t filler, const ScrambleKeys& keys)
{
    // An empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (n > 0)
        std::memcpy(dst, in, n);
    applyRow(dst, n, row, keys);
    writeTrailer(dst + n, row, tableIndex, filler, keys);
}

struct Choice
{
    unsigned row;
    unsigned tableIndex;
    std::uint32_t filler;
};

Choice randomChoice()
{
    return {Platform::RandomSource::below(ScrambleKeys::kRowCount), Platform::RandomSource::below(kWrittenIndexCount),
            Platform::RandomSource::next32()};
}

} // namespace

bool FileScramblerDetail::scrambleWith(const unsigned char* in, std::size_t n, unsigned row, unsigned tableIndex,
                                       std::uint32_t filler, const ScrambleKeys& keys, unsigned char*& out,
                                       std::size_t& outLen)
{
    // The last test stops n + 4 from wrapping: with n one below the maximum, the sum would be 2.
    if ((in == nullptr && n > 0) || row >= ScrambleKeys::kRowCount || tableIndex >= kReadIndexCount
        || n > std::numeric_limits<std::size_t>::max() - kTrailerSize)
        return false;
    auto* buffer = new (std::nothrow) unsigned char[n + kTrailerSize];
    if (buffer == nullptr)
        return false;
    scrambleInto(in, n, buffer, row, tableIndex, filler, keys);
    // Ownership passes to the caller only here, after every refusal, so a false return leaves both
    // outputs as they were.
    out = buffer;
    outLen = n + kTrailerSize;
    return true;
}

bool scrambleFileData(const unsigned char* in, std::size_t n, unsigned char*& out, std::size_t& outLen)
{
    try {
        const Choice choice = randomChoice();
        return FileScramblerDetail::scrambleWith(in, n, choice.row, choice.tableIndex, choice.filler,
                                                 ScrambleKeys::active(), out, outLen);
    } catch (...) {
        return false;
    }
}

bool descrambleFileData(const unsigned char* in, std::size_t m, unsigned char*& out, std::size_t& outLen,
                        int rowHint)
{
    if (rowHint != -1 || in == nullptr || m < kTrailerSize)
        return false;
    try {
        if (m == kTrailerSize) {
            out = new unsigned char[0];
            outLen = 0;
            return true;
        }
        // One local copy serves both trailer and body, so they are decoded with the same tables.
        const ScrambleKeys keys = ScrambleKeys::active();
        unsigned row = 0;
        switch (rowFromTrailer(in, m, keys, row)) {
        case TrailerCheck::Ok:
            break;
        case TrailerCheck::BadIndex:
            return false;
        case TrailerCheck::BadRow:
            out = nullptr;
            outLen = 0;
            return false;
        }
        const std::size_t n = m - kTrailerSize;
        auto* buffer = new unsigned char[n];
        std::memcpy(buffer, in, n);
        applyRow(buffer, n, row, keys);
        out = buffer;
        outLen = n;
        return true;
    } catch (...) {
        return false;
    }
}

std::vector<unsigned char> scrambleFileData(const std::vector<unsigned char>& data)
{
    const Choice choice = randomChoice();
    std::vector<unsigned char> stored(data.size() + kTrailerSize);
    scrambleInto(data.data(), data.size(), stored.data(), choice.row, choice.tableIndex, choice.filler,
                 ScrambleKeys::active());
    return stored;
}

void scrambleInPlace(std::vector<unsigned char>& buffer, std::size_t from)
{
    const Choice choice = randomChoice();
    const ScrambleKeys keys = ScrambleKeys::active();
    // Taken before the resize, and from must not exceed the size or the subtraction wraps. With 10
    // bytes and from 3, n is 7, the buffer grows to 14 and the trailer fills bytes 10 to 13.
    const std::size_t n = buffer.size() - from;
    buffer.resize(buffer.size() + kTrailerSize);
    // The data pointer is taken after the resize, which may have moved the bytes.
    applyRow(buffer.data() + from, n, choice.row, keys);
    writeTrailer(buffer.data() + from + n, choice.row, choice.tableIndex, choice.filler, keys);
}

bool descrambleInPlace(unsigned char* data, std::size_t m, std::size_t& length)
{
    if (data == nullptr || m < kTrailerSize)
        return false;
    if (m == kTrailerSize) {
        length = 0;
        return true;
    }
    try {
        const ScrambleKeys keys = ScrambleKeys::active();
        unsigned row = 0;
        if (rowFromTrailer(data, m, keys, row) != TrailerCheck::Ok)
            return false;
        // Reached only with a good trailer, so a refusal changes neither length nor data; the
        // trailer bytes stay in place behind the result.
        length = m - kTrailerSize;
        applyRow(data, length, row, keys);
        return true;
    } catch (...) {
        return false;
    }
}

std::optional<std::vector<unsigned char>> descrambleFileData(const std::vector<unsigned char>& stored)
{
    try {
        if (stored.size() < kTrailerSize)
            return std::nullopt;
        if (stored.size() == kTrailerSize)
            return std::vector<unsigned char>();
        const ScrambleKeys keys = ScrambleKeys::active();
        unsigned row = 0;
        if (rowFromTrailer(stored.data(), stored.size(), keys, row) != TrailerCheck::Ok)
            return std::nullopt;
        // Copies the body without the trailer: 20 stored bytes give 16.
        std::vector<unsigned char> data(stored.begin(), stored.end() - kTrailerSize);
        applyRow(data.data(), data.size(), row, keys);
        return data;
    } catch (...) {
        return std::nullopt;
    }
}
