/*
 * Tests the scrambling of file data and the key tables behind it. Scrambling XORs the data with
 * one of eight 64-byte key rows and appends a four-byte trailer: bits 12 to 15 hold a table index,
 * and the position listed for that index tells where the row number sits. The helpers build such
 * data with a chosen row, index and filler, or take it apart again. Descrambling uses the keys
 * active in the process, so a test that installs others has to restore the built-in ones. The key
 * file tests write files to disk and check what loading accepts and reports.
 */
#include "Model/FileScrambler.h"
#include "Model/ScrambleKeys.h"

#include "tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Makes a pattern that repeats after 256 bytes, because 37 is odd: 11, 48, 85 and so on, with 270
// at i = 7 stored as 14. Successive 64-byte key blocks therefore meet different data.
Bytes sampleData(std::size_t n)
{
    Bytes data(n);
    for (std::size_t i = 0; i < n; ++i)
        data[i] = static_cast<unsigned char>(i * 37 + 11);
    return data;
}

// Reads the last four bytes with the lowest byte first, whatever the byte order of the machine: 05
// 20 00 00 gives 0x2005. The data must hold at least four bytes, or size() - 4 wraps round. The
// casts come before the shifts so that a high byte is not shifted into the sign bit of an int.
std::uint32_t trailerOf(const Bytes& stored)
{
    const std::size_t n = stored.size() - 4;
    return static_cast<std::uint32_t>(stored[n]) | static_cast<std::uint32_t>(stored[n + 1]) << 8
         | static_cast<std::uint32_t>(stored[n + 2]) << 16 | static_cast<std::uint32_t>(stored[n + 3]) << 24;
}

// The inverse of trailerOf(), with the same need for at least four bytes. The body in front stays
// as it was.
void setTrailer(Bytes& stored, std::uint32_t trailer)
{
    const std::size_t n = stored.size() - 4;
    for (int i = 0; i < 4; ++i)
        stored[n + i] = static_cast<unsigned char>(trailer >> (8 * i));
}

// Scrambles through the test seam into a vector.
Bytes scrambleWith(const Bytes& data, unsigned row, unsigned index, std::uint32_t filler,
                   const ScrambleKeys& keys = ScrambleKeys::builtIn())
{
    unsigned char* out = nullptr;
    std::size_t outLen = 0;
    // EXPECT and not ASSERT, because a fatal check can be used only in a function that returns
    // void.
    EXPECT_TRUE(FileScramblerDetail::scrambleWith(data.data(), data.size(), row, index, filler, keys, out, outLen));
    // The caller owns the returned array, which must be freed with delete[]; the array form of
    // unique_ptr does that after the copy below is made.
    const std::unique_ptr<unsigned char[]> owner(out);
    return Bytes(out, out + outLen);
}

// The outcome of the raw descrambler, with sentinels to see untouched outputs.
struct RawResult
{
    bool ok = false;
    bool outUntouched = false;
    bool lenUntouched = false;
    // After a success the array has already been freed and its bytes are in data, so this pointer
    // must not be followed. It is kept for the checks against null.
    unsigned char* out = nullptr;
    std::size_t outLen = 0;
    Bytes data;
};

RawResult descrambleRaw(const unsigned char* in, std::size_t m, int rowHint = -1)
{
    // Static, so its address is still valid in the returned result, and no allocation can yield
    // the same address. The sentinel length is far above the lengths used in these tests, so an
    // unchanged value can be told from a written one.
    static unsigned char sentinel[1];
    constexpr std::size_t kSentinelLength = 0xC0FFEE;
    RawResult result;
    unsigned char* out = sentinel;
    std::size_t outLen = kSentinelLength;
    result.ok = descrambleFileData(in, m, out, outLen, rowHint);
    result.outUntouched = out == sentinel;
    result.lenUntouched = outLen == kSentinelLength;
    result.out = out;
    result.outLen = outLen;
    if (result.ok) {
        result.data.assign(out, out + outLen);
        delete[] out;
    }
    return result;
}

RawResult descrambleRaw(const Bytes& stored)
{
    return descrambleRaw(stored.data(), stored.size());
}

// Restores the built-in keys when a test that installs others ends.
class ActiveKeysGuard
{
public:
    // Being a destructor, it also runs when a failed ASSERT leaves the test early. Without it,
    // later tests in the same process would run with the wrong keys.
    ~ActiveKeysGuard() { ScrambleKeys::install(ScrambleKeys::builtIn()); }
};

ScrambleKeys otherKeys()
{
    // Fills the rows by formula, cut to eight bits: row 0 starts 1, 8, 15 and row 1 starts 65, 72.
    // As 4 * 64 is 256, rows 4 to 7 repeat rows 0 to 3, which create() accepts. The positions are
    // all within the permitted ranges.
    ScrambleKeys::KeyTable keys{};
    for (std::size_t r = 0; r < keys.size(); ++r)
        for (std::size_t i = 0; i < keys[r].size(); ++i)
            keys[r][i] = static_cast<std::uint8_t>(r * 64 + i * 7 + 1);
    const auto created = ScrambleKeys::create(keys, {28, 0, 17, 3, 21, 8, 16});
    EXPECT_TRUE(created);
    return *created;
}

} // namespace

// ---- Scrambling and descrambling -----------------------------------------

TEST(FileScramblerTest, RoundTripsForEveryRowAndTableIndex)
{
    const auto& keys = ScrambleKeys::builtIn();
    // The lengths sit around the 64-byte key row. With 65 bytes the last one, at i = 64, must use
    // key byte 0 again.
    for (const std::size_t n : {0u, 1u, 5u, 63u, 64u, 65u, 200u}) {
        const Bytes data = sampleData(n);
        for (unsigned row = 0; row < 8; ++row) {
            for (unsigned index = 0; index < 7; ++index) {
                SCOPED_TRACE("n=" + std::to_string(n) + " row=" + std::to_string(row) + " index="
                             + std::to_string(index));
                // The filler has 0xA in bits 12 to 15 in every round, since the XORed number is at
                // most 923 and stays below bit 12. The index check therefore fails unless
                // scrambling replaces those bits instead of combining them with the filler.
                const Bytes stored = scrambleWith(data, row, index, 0xA5A5A5A5u ^ (row * 131 + index));
                ASSERT_EQ(stored.size(), n + 4);
                for (std::size_t i = 0; i < n; ++i)
                    ASSERT_EQ(stored[i], data[i] ^ keys.keys()[row][i % 64]) << "byte " << i;
                // Reads the trailer in two steps: the index first, then the row at the position
                // which that index selects. The row cannot be found without the position table.
                const std::uint32_t trailer = trailerOf(stored);
                EXPECT_EQ((trailer >> 12) & 0xF, index);
                EXPECT_EQ((trailer >> keys.position(index)) & 0xF, row);

                const RawResult result = descrambleRaw(stored);
                ASSERT_TRUE(result.ok);
                EXPECT_EQ(result.data, data);
            }
        }
    }
}

TEST(FileScramblerTest, SeamRefusesRowOrIndexOutOfRange)
{
    const Bytes data = sampleData(3);
    unsigned char* out = nullptr;
    std::size_t outLen = 7;
    // Row 8 and index 7 are the first values past the eight rows and seven positions. A refusal
    // must leave out and outLen as they were, hence the starting value of 7.
    EXPECT_FALSE(FileScramblerDetail::scrambleWith(data.data(), 3, 8, 0, 0, ScrambleKeys::builtIn(), out, outLen));
    EXPECT_FALSE(FileScramblerDetail::scrambleWith(data.data(), 3, 0, 7, 0, ScrambleKeys::builtIn(), out, outLen));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(outLen, 7u);
}

TEST(FileScramblerTest, PublicScrambleRoundTripsAndWritesOnlyIndexesZeroToFive)
{
    const auto& keys = ScrambleKeys::builtIn();
    const Bytes data = bytesOf("<Controller Name=\"Lobby\"><Page Id=\"1\"/></Controller>");
    bool rowSeen[8] = {};
    bool indexSeen[6] = {};
    // Row and index are picked inside scrambleFileData(), so the test can only repeat and collect.
    // If they are drawn evenly, the chance of missing one of eight rows in 2000 rounds is
    // negligible.
    for (int i = 0; i < 2000; ++i) {
        unsigned char* out = nullptr;
        std::size_t outLen = 0;
        ASSERT_TRUE(scrambleFileData(data.data(), data.size(), out, outLen));
        const Bytes stored(out, out + outLen);
        delete[] out;
        ASSERT_EQ(stored.size(), data.size() + 4);
        const std::uint32_t trailer = trailerOf(stored);
        const unsigned index = (trailer >> 12) & 0xF;
        // Fatal, like the row check, because both numbers index the small arrays below and a
        // nibble can reach 15. Index 6 is not written here, although descrambling accepts it.
        ASSERT_LT(index, 6u);
        const unsigned row = (trailer >> keys.position(index)) & 0xF;
        ASSERT_LT(row, 8u);
        rowSeen[row] = indexSeen[index] = true;

        const RawResult result = descrambleRaw(stored);
        ASSERT_TRUE(result.ok);
        ASSERT_EQ(result.data, data);
    }
    for (const bool seen : rowSeen)
        EXPECT_TRUE(seen);
    for (const bool seen : indexSeen)
        EXPECT_TRUE(seen);
}

TEST(FileScramblerTest, InputIsLeftUnchanged)
{
    const Bytes data = sampleData(100);
    Bytes copy = data;
    unsigned char* out = nullptr;
    std::size_t outLen = 0;
    ASSERT_TRUE(scrambleFileData(copy.data(), copy.size(), out, outLen));
    delete[] out;
    EXPECT_EQ(copy, data);
}

TEST(FileScramblerTest, TwoScramblesOfTheSameTextDiffer)
{
    const Bytes data = bytesOf("the same text every time");
    bool differed = false;
    // Two calls may happen to pick the same row, index and filler, so equal output is tolerated up
    // to four times; the loop stops at the first difference.
    for (int attempt = 0; attempt < 5 && !differed; ++attempt)
        differed = scrambleFileData(data) != scrambleFileData(data);
    EXPECT_TRUE(differed);
}

TEST(FileScramblerTest, EmptyInputScramblesToTheTrailerAlone)
{
    const Bytes empty;
    const Bytes stored = scrambleFileData(empty);
    ASSERT_EQ(stored.size(), 4u);
    const RawResult result = descrambleRaw(stored);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.outLen, 0u);

    // A null input of length 0 is an empty input.
    unsigned char* out = nullptr;
    std::size_t outLen = 99;
    ASSERT_TRUE(scrambleFileData(nullptr, 0, out, outLen));
    EXPECT_EQ(outLen, 4u);
    delete[] out;
}

TEST(FileScramblerTest, NullInputWithDataIsRefused)
{
    unsigned char sentinel[1];
    unsigned char* out = sentinel;
    std::size_t outLen = 99;
    EXPECT_FALSE(scrambleFileData(nullptr, 5, out, outLen));
    EXPECT_EQ(out, sentinel);
    EXPECT_EQ(outLen, 99u);

    // Eight bytes would be long enough for a trailer and a body, so the length cannot be what
    // causes the refusal.
    const RawResult result = descrambleRaw(nullptr, 8);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.outUntouched && result.lenUntouched);
}

TEST(FileScramblerTest, OnlyMinusOneIsAcceptedAsRowHint)
{
    const Bytes stored = scrambleWith(sampleData(10), 3, 2, 0);
    // The data was scrambled with row 3, so even the hint that names the right row is refused. The
    // last check of the test shows that the data itself is good.
    for (const int hint : {-2, 0, 3, 7, 8}) {
        const RawResult result = descrambleRaw(stored.data(), stored.size(), hint);
        EXPECT_FALSE(result.ok) << hint;
        EXPECT_TRUE(result.outUntouched && result.lenUntouched) << hint;
    }
    EXPECT_TRUE(descrambleRaw(stored.data(), stored.size(), -1).ok);
}

namespace {

// There are two ways to refuse. RefusedUntouched leaves the caller's pointer and length alone;
// RefusedCleared, used for a row number of 8 or more, sets them to null and 0. After a failure a
// caller therefore cannot count on finding the old values.
enum class Outcome { Success, RefusedUntouched, RefusedCleared };

struct TrailerCase
{
    const char* name;
    std::size_t dataLength; // stored length is dataLength + 4, except for the short cases
    std::size_t storedLength;
    std::uint32_t trailer;
    Outcome outcome;
};

// Trailer word with table index k and row nibble r at k's bit position of
// the built-in table (k < 7), or with index k alone (k >= 7).
std::uint32_t trailerWord(unsigned k, unsigned r)
{
    // Combining with OR is enough because a valid position keeps the row's four bits clear of bits
    // 12 to 15. An index of 7 or more has no position to look up, so the row is then ignored.
    std::uint32_t word = static_cast<std::uint32_t>(k) << 12;
    if (k < 7)
        word |= static_cast<std::uint32_t>(r) << ScrambleKeys::builtIn().position(k);
    return word;
}

} // namespace

TEST(FileScramblerTest, TrailerEdgeCases)
{
    // With exactly four bytes there is no body to decode, so even index 15 succeeds, while the
    // same index in front of a body is refused. Row nibbles 8 and 15 show that all four bits are
    // read: a three-bit mask would turn 8 into row 0 and accept it.
    std::vector<TrailerCase> cases = {
        {"length 0", 0, 0, 0, Outcome::RefusedUntouched},
        {"length 1", 0, 1, 0, Outcome::RefusedUntouched},
        {"length 2", 0, 2, 0, Outcome::RefusedUntouched},
        {"length 3", 0, 3, 0, Outcome::RefusedUntouched},
        {"exactly 4", 0, 4, trailerWord(0, 0), Outcome::Success},
        {"exactly 4, trailer not examined (k=15)", 0, 4, 0xFFFFFFFFu, Outcome::Success},
        {"k=6 accepted", 20, 24, trailerWord(6, 5), Outcome::Success},
        {"row nibble 8", 20, 24, trailerWord(2, 8), Outcome::RefusedCleared},
        {"row nibble 15", 20, 24, trailerWord(6, 15), Outcome::RefusedCleared},
    };
    // The OR sets bits 0 to 11 and 16 to 27 and leaves bits 12 to 15 alone, so the index is still
    // k and must be refused whatever surrounds it.
    for (unsigned k = 7; k <= 15; ++k)
        cases.push_back({"k>=7 refused", 20, 24, trailerWord(k, 0) | 0x0FFF0FFFu, Outcome::RefusedUntouched});

    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " k=" + std::to_string((c.trailer >> 12) & 0xF));
        Bytes stored = sampleData(c.storedLength);
        if (c.storedLength >= 4)
            setTrailer(stored, c.trailer);
        const RawResult raw = descrambleRaw(stored);
        // Runs the vector overload on the same bytes. It gives an empty optional for both kinds of
        // refusal, so the difference shows only in the raw form.
        const auto viaVector = descrambleFileData(stored);
        switch (c.outcome) {
        case Outcome::Success:
            ASSERT_TRUE(raw.ok);
            // Holds for the four-byte cases too: an empty result still comes with an array for the
            // caller to delete.
            EXPECT_NE(raw.out, nullptr);
            EXPECT_EQ(raw.outLen, c.dataLength);
            ASSERT_TRUE(viaVector);
            EXPECT_EQ(viaVector->size(), c.dataLength);
            EXPECT_EQ(*viaVector, raw.data);
            break;
        case Outcome::RefusedUntouched:
            EXPECT_FALSE(raw.ok);
            EXPECT_TRUE(raw.outUntouched);
            EXPECT_TRUE(raw.lenUntouched);
            EXPECT_FALSE(viaVector);
            break;
        case Outcome::RefusedCleared:
            EXPECT_FALSE(raw.ok);
            EXPECT_EQ(raw.out, nullptr);
            EXPECT_EQ(raw.outLen, 0u);
            EXPECT_FALSE(viaVector);
            break;
        }
    }
}

TEST(FileScramblerTest, FillerBitsDoNotChangeTheResult)
{
    const auto& keys = ScrambleKeys::builtIn();
    const Bytes data = sampleData(70);
    for (unsigned index = 0; index < 7; ++index) {
        const unsigned p = keys.position(index);
        const Bytes stored = scrambleWith(data, 5, index, 0);
        for (unsigned bit = 0; bit < 32; ++bit) {
            // Skips the eight bits that carry meaning, the index and the row at p. Each of the
            // other 24 is flipped on its own and must make no difference.
            if ((bit >= 12 && bit <= 15) || (bit >= p && bit <= p + 3))
                continue;
            Bytes flipped = stored;
            setTrailer(flipped, trailerOf(stored) ^ (1u << bit));
            const RawResult result = descrambleRaw(flipped);
            ASSERT_TRUE(result.ok) << "index " << index << " bit " << bit;
            EXPECT_EQ(result.data, data) << "index " << index << " bit " << bit;
        }
    }
}

TEST(FileScramblerTest, ChangedBodyStillDescramblesToChangedText)
{
    // There is no checksum: the scrambling does not detect changes.
    const Bytes data = bytesOf("<Config Value=\"1\"/>");
    Bytes stored = scrambleFileData(data);
    // XOR carries a flipped bit straight through: the fourth character, n (0x6E), comes back as o
    // (0x6F), and the rest is unchanged.
    stored[3] ^= 0x01;
    const auto result = descrambleFileData(stored);
    ASSERT_TRUE(result);
    Bytes expected = data;
    expected[3] ^= 0x01;
    EXPECT_EQ(*result, expected);
}

TEST(FileScramblerTest, VectorOverloadsRoundTrip)
{
    for (const std::size_t n : {0u, 1u, 64u, 1000u}) {
        const Bytes data = sampleData(n);
        const Bytes stored = scrambleFileData(data);
        ASSERT_EQ(stored.size(), n + 4);
        const auto back = descrambleFileData(stored);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, data);
    }
}

// ---- Key tables -------------------------------------------------------------

TEST(ScrambleKeysTest, PositionRule)
{
    // The row takes bits p to p + 3, which must miss the index in bits 12 to 15 and stay within 32
    // bits. So 8 is the last position below the index (bits 8 to 11), 16 the first above it, and
    // 28 the last of all (bits 28 to 31).
    for (unsigned p = 0; p < 40; ++p) {
        const bool expected = p <= 8 || (p >= 16 && p <= 28);
        EXPECT_EQ(ScrambleKeys::isValidPosition(p), expected) << p;
    }
    for (const auto p : ScrambleKeys::builtIn().positions())
        EXPECT_TRUE(ScrambleKeys::isValidPosition(p));
}

TEST(ScrambleKeysTest, BuiltInIsActiveByDefaultAndSurvivesItsOwnText)
{
    // Holds in a shared process only if the tests that install other keys put the built-in ones
    // back.
    EXPECT_EQ(ScrambleKeys::active(), ScrambleKeys::builtIn());
    std::string error;
    const auto parsed = ScrambleKeys::parse(ScrambleKeys::builtIn().toText(), &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(*parsed, ScrambleKeys::builtIn());
}

TEST(ScrambleKeysTest, CreateRefusesABadPosition)
{
    std::string error;
    // Only the 12 is wrong. Positions 0 to 5 lie so close that their nibbles overlap, which is
    // allowed because a trailer uses just one of them.
    EXPECT_FALSE(ScrambleKeys::create(ScrambleKeys::builtIn().keys(), {0, 1, 2, 3, 4, 5, 12}, &error));
    EXPECT_NE(error.find("12"), std::string::npos) << error;
}

namespace {

class KeyFileTest : public ::testing::Test
{
protected:
    TemporaryFolder m_folder{"keyfile"};

    void SetUp() override
    {
        m_dir = m_folder.path();
    }

    fs::path writeKeyFile(const std::string& text)
    {
        const fs::path path = m_dir / "keys.txt";
        // Binary mode keeps the line ends and the leading marker bytes as written. The temporary
        // stream is closed at the end of this statement, so the file is complete before its path
        // is returned. A second call replaces the first file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }

    // 128 hex digits make one row of 64 bytes.
    static std::string hexRow(char digit = 'a') { return std::string(128, digit); }

    // Eight rows and a positions line, each given.
    static std::string keyText(const std::vector<std::string>& rows, const std::string& positions)
    {
        std::string text;
        for (const auto& row : rows)
            text += row + "\n";
        return text + positions + "\n";
    }

    static std::vector<std::string> goodRows() { return std::vector<std::string>(8, hexRow()); }

    fs::path m_dir;
};

} // namespace

TEST_F(KeyFileTest, LoadsAWellFormedFile)
{
    // Mixes what the format tolerates: a UTF-8 byte order mark, comments, blank lines, both kinds
    // of line end, and blanks around the values. The # also ends the last hex escape, which would
    // otherwise take in following hex digits.
    std::string text = "\xEF\xBB\xBF# deployment keys\r\n\r\n";
    for (int r = 0; r < 8; ++r) {
        std::string row;
        for (int i = 0; i < 64; ++i) {
            static const char digits[] = "0123456789abcdef";
            // Byte 10 of row 1 is 74, or 0x4A, written as "4a". The check after loading uses the
            // same formula.
            const int byte = (r * 64 + i) & 0xFF;
            row += digits[byte >> 4];
            row += digits[byte & 0xF];
        }
        text += "  " + row + " \r\n";
        if (r == 3)
            text += "   # half way\n";
    }
    text += "0 8 16 28 1\t 20 5\r\n\n# end\n";

    std::string error;
    const auto keys = ScrambleKeys::loadFromFile(writeKeyFile(text), &error);
    ASSERT_TRUE(keys) << error;
    EXPECT_TRUE(error.empty());
    for (unsigned r = 0; r < 8; ++r)
        for (unsigned i = 0; i < 64; ++i)
            ASSERT_EQ(keys->keyByte(r, i), (r * 64 + i) & 0xFF);
    const ScrambleKeys::PositionTable expected = {0, 8, 16, 28, 1, 20, 5};
    EXPECT_EQ(keys->positions(), expected);
}

TEST_F(KeyFileTest, RefusesBadFilesWithAnError)
{
    auto rowsWith = [](std::size_t index, const std::string& row) {
        auto rows = goodRows();
        rows[index] = row;
        return rows;
    };
    auto sevenRows = goodRows();
    sevenRows.pop_back();

    const struct
    {
        const char* name;
        std::string text;
        const char* expectedInError;
    } cases[] = {
        {"empty file", "", "key rows"},
        {"only comments", "# nothing\n\n", "key rows"},
        {"seven rows", keyText(sevenRows, "0 1 2 3 4 5 6"), "line 8"},
        {"no positions line", keyText(goodRows(), ""), "positions"},
        {"short row", keyText(rowsWith(2, hexRow().substr(1)), "0 1 2 3 4 5 6"), "line 3"},
        {"long row", keyText(rowsWith(0, hexRow() + "0"), "0 1 2 3 4 5 6"), "line 1"},
        {"bad hex", keyText(rowsWith(7, hexRow().substr(0, 127) + "g"), "0 1 2 3 4 5 6"), "line 8"},
        {"separated hex", keyText(rowsWith(4, hexRow().substr(0, 64) + " " + hexRow().substr(0, 63)), "0 1 2 3 4 5 6"),
         "line 5"},
        {"six positions", keyText(goodRows(), "0 1 2 3 4 5"), "line 9"},
        {"eight positions", keyText(goodRows(), "0 1 2 3 4 5 6 7"), "line 9"},
        {"position 9 overlaps bit 12", keyText(goodRows(), "0 1 2 3 4 5 9"), "9"},
        {"position 12 overlaps", keyText(goodRows(), "12 1 2 3 4 5 6"), "12"},
        {"position 15 overlaps", keyText(goodRows(), "0 1 2 15 4 5 6"), "15"},
        {"position 29 exceeds 28", keyText(goodRows(), "0 1 2 3 4 5 29"), "29"},
        {"huge position", keyText(goodRows(), "0 1 2 3 4 5 99999999999999999999"), "line 9"},
        {"negative position", keyText(goodRows(), "0 1 2 3 4 -5 6"), "line 9"},
        {"hex position", keyText(goodRows(), "0 1 2 3 4 0x5 6"), "line 9"},
        {"text after positions", keyText(goodRows(), "0 1 2 3 4 5 6") + "more\n", "line 10"},
        {"ninth row instead of positions", keyText(goodRows(), hexRow()), "line 9"},
    };
    for (const auto& c : cases) {
        std::string error;
        const fs::path file = writeKeyFile(c.text);
        EXPECT_FALSE(ScrambleKeys::loadFromFile(file, &error)) << c.name;
        EXPECT_NE(error.find(c.expectedInError), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(file.string()), std::string::npos) << c.name << ": " << error;
    }

    // The same text with good positions loads, so the cases above fail for
    // the reason they name.
    EXPECT_TRUE(ScrambleKeys::loadFromFile(writeKeyFile(keyText(goodRows(), "0 1 2 3 4 5 6"))));
}

TEST_F(KeyFileTest, RefusesAMissingFile)
{
    std::string error;
    EXPECT_FALSE(ScrambleKeys::loadFromFile(m_dir / "absent.txt", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ScrambleKeys::loadFromFile(m_dir, &error)) << "a folder is not a key file";
}

TEST_F(KeyFileTest, RefusesAnOversizedFile)
{
    std::string text = keyText(goodRows(), "0 1 2 3 4 5 6");
    // The added line is a comment, so the text would be valid at a smaller size and its length is
    // the one reason to refuse it.
    text += std::string(70000, '#') + "\n";
    std::string error;
    EXPECT_FALSE(ScrambleKeys::loadFromFile(writeKeyFile(text), &error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

TEST(ScrambleKeysTest, InstalledKeysAreUsedAndBuiltInCanBeRestored)
{
    // Declared before the first ASSERT, so the keys are restored however the test ends.
    const ActiveKeysGuard guard;
    const ScrambleKeys other = otherKeys();
    ASSERT_NE(other, ScrambleKeys::builtIn());

    const Bytes data = bytesOf("<Page Name=\"Main\"><Button/></Page>");
    const Bytes builtInStored = scrambleWith(data, 4, 1, 0);

    ScrambleKeys::install(other);
    EXPECT_EQ(ScrambleKeys::active(), other);
    // Each round picks a new row and index, so repeating it exercises different parts of the
    // installed tables.
    for (int i = 0; i < 50; ++i) {
        const auto back = descrambleFileData(scrambleFileData(data));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, data);
    }
    // The scrambled bytes follow the installed rows.
    const Bytes otherStored = scrambleWith(data, 4, 1, 0, other);
    const auto viaOther = descrambleFileData(otherStored);
    ASSERT_TRUE(viaOther);
    EXPECT_EQ(*viaOther, data);
    // Both were made with row 4, index 1 and filler 0, so the difference can come only from the
    // key tables.
    EXPECT_NE(otherStored, builtInStored);

    ScrambleKeys::install(ScrambleKeys::builtIn());
    EXPECT_EQ(ScrambleKeys::active(), ScrambleKeys::builtIn());
    // The trailer names a row and an index but does not carry the keys, so this data can be read
    // again once the table it was made with is active.
    const auto viaBuiltIn = descrambleFileData(builtInStored);
    ASSERT_TRUE(viaBuiltIn);
    EXPECT_EQ(*viaBuiltIn, data);
}
