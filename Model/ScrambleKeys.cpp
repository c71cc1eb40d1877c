/*
 * Holds the scrambling tables the process works with, and turns them into key-file text and back.
 * loadFromFile() collects the bytes and hands them to parse(), which gives each content line to a
 * row or position parser and ends in create(), so loaded tables meet the same position rule as the
 * built-in ones. Loading alone changes nothing: the caller has to pass the result to install().
 * The active tables are one shared object behind a mutex, and active() hands out copies of it.
 */
#include "Model/ScrambleKeys.h"

#include <fstream>
#include <mutex>
#include <new>

namespace {

// Built-in key rows. The bytes were drawn once from std::mt19937 seeded with
// 0x4B5A3133 (the low byte of each of 512 successive draws, row 0 first) and
// are written out as literals so they never depend on a library's generator.
// Files written with them can only be read by builds with the same rows.
constexpr ScrambleKeys::KeyTable kBuiltInKeys = {{
    {{ // row 0
        0xB5, 0x82, 0xB6, 0x8E, 0xFC, 0xA0, 0xA2, 0x31, 0x0C, 0x82, 0x19, 0x9C, 0xD2, 0xBA, 0xF2, 0x11,
        0x49, 0xF1, 0x54, 0x3D, 0xC6, 0xBD, 0xF5, 0x04, 0x0B, 0xD3, 0x4B, 0x00, 0x58, 0x22, 0x8C, 0xB2,
        0xCB, 0x48, 0x7B, 0xB6, 0x22, 0x5A, 0x8B, 0xC5, 0x95, 0xCC, 0xD6, 0xE2, 0xD7, 0xED, 0xFD, 0x70,
        0x0C, 0xB2, 0x8B, 0x02, 0x73, 0x5C, 0xC0, 0xA2, 0xFA, 0xFB, 0x80, 0x6A, 0xFD, 0x72, 0x3F, 0x83,
    }},
    {{ // row 1
        0x9D, 0xBE, 0x58, 0xF4, 0x47, 0x05, 0xEB, 0x5E, 0xE6, 0x56, 0xEB, 0x57, 0x20, 0xD8, 0x84, 0x17,
        0x0B, 0xAF, 0xD1, 0x2F, 0x01, 0x56, 0xC6, 0x13, 0x25, 0x1B, 0x96, 0x66, 0x21, 0x41, 0x26, 0x18,
        0x99, 0xE7, 0x16, 0xA6, 0x40, 0xC4, 0xF7, 0x5A, 0xB6, 0x6D, 0x4E, 0xCB, 0x4C, 0x0D, 0x72, 0xE0,
        0x04, 0x56, 0xD5, 0x7C, 0x8F, 0x0D, 0xA1, 0xB3, 0x82, 0xAE, 0x4B, 0x96, 0x97, 0xB0, 0xB2, 0xCA,
    }},
    {{ // row 2
        0xB5, 0xB3, 0x97, 0x30, 0x43, 0xDE, 0xBC, 0x5C, 0x04, 0xAC, 0x9C, 0xC5, 0x9E, 0xBA, 0x89, 0x90,
        0xD9, 0x5B, 0xF4, 0xF3, 0x51, 0x9D, 0x3F, 0xDD, 0x59, 0x6D, 0x80, 0x17, 0xC6, 0x11, 0x1A, 0xDB,
        0xCC, 0x35, 0x7A, 0x17, 0x82, 0x52, 0x43, 0x34, 0x0C, 0x9F, 0xE2, 0xEE, 0xB5, 0xA5, 0x06, 0xBC,
        0x88, 0x58, 0xF9, 0xE2, 0x06, 0xB2, 0x19, 0xE3, 0xB1, 0xF7, 0xAD, 0xD3, 0x3D, 0x87, 0xE9, 0x87,
    }},
    {{ // row 3
        0x27, 0xCE, 0xD1, 0x31, 0xF9, 0x8B, 0xE7, 0x04, 0x18, 0x26, 0x52, 0xEB, 0x99, 0x1A, 0x4F, 0x39,
        0xBA, 0x33, 0x3C, 0x0C, 0xFF, 0x05, 0x85, 0x2E, 0xF6, 0x0D, 0x08, 0xCB, 0xFC, 0xE0, 0xA8, 0xEA,
        0x67, 0xE4, 0x38, 0xB5, 0xC5, 0x67, 0xBF, 0xCF, 0xDB, 0xCC, 0x84, 0xF3, 0x88, 0xE9, 0xDB, 0x0B,
        0x15, 0x65, 0xF7, 0xDE, 0xE6, 0x9C, 0x72, 0xF7, 0xB6, 0x96, 0x62, 0xE2, 0x09, 0x9F, 0x99, 0x26,
    }},
    {{ // row 4
        0x49, 0x28, 0x4D, 0xE5, 0xC3, 0x5D, 0x42, 0xEB, 0x99, 0xE4, 0x3D, 0x24, 0xCA, 0x58, 0x95, 0x9B,
        0x32, 0xD0, 0x8F, 0x9F, 0x80, 0xE7, 0xEC, 0x3E, 0x63, 0x60, 0x05, 0x47, 0x03, 0xD0, 0xE2, 0xC3,
        0x42, 0xA4, 0xBB, 0xB4, 0x9F, 0x17, 0x52, 0xD0, 0xA6, 0xB7, 0xC1, 0x79, 0xAF, 0x58, 0x31, 0x23,
        0xBC, 0x78, 0x4B, 0xE4, 0x98, 0xEC, 0xBA, 0xF1, 0xDE, 0x7A, 0x8F, 0x9F, 0xDE, 0x88, 0x7C, 0xA0,
    }},
    {{ // row 5
        0xC0, 0x16, 0xA1, 0x3B, 0x5E, 0x97, 0xBC, 0xE1, 0x34, 0x17, 0xD5, 0xF3, 0xBD, 0xFE, 0x0D, 0x65,
        0x7C, 0xAE, 0x2E, 0xA8, 0xF3, 0x0A, 0x86, 0x64, 0x6C, 0xE2, 0x9A, 0x3D, 0xA5, 0x6D, 0xC4, 0x97,
        0x69, 0x80, 0x6B, 0x68, 0x13, 0x54, 0x6F, 0x4D, 0xDC, 0x7E, 0xA8, 0x21, 0x6A, 0xF6, 0x83, 0x34,
        0xFA, 0x84, 0xE2, 0x39, 0x32, 0x63, 0x8D, 0x21, 0x85, 0x4E, 0xD5, 0xB4, 0xD7, 0x3C, 0xB8, 0xD7,
    }},
    {{ // row 6
        0x20, 0xFE, 0xF8, 0xF6, 0xB4, 0x72, 0x2D, 0x6B, 0x4E, 0x87, 0x9B, 0xE0, 0x74, 0xAE, 0x6B, 0xE4,
        0x39, 0xC1, 0x38, 0xEB, 0x9D, 0xF0, 0xA3, 0x7C, 0x64, 0x72, 0x04, 0x44, 0xCA, 0x78, 0x48, 0xDC,
        0x24, 0xC4, 0xF9, 0x9B, 0x6E, 0x87, 0x86, 0x1E, 0x77, 0x10, 0x8F, 0x1D, 0x10, 0x2F, 0xDD, 0x55,
        0xFE, 0x57, 0x36, 0x97, 0xC0, 0xC3, 0xE7, 0xCE, 0x1E, 0xF7, 0x32, 0xE0, 0xF4, 0x33, 0xF6, 0xA0,
    }},
    {{ // row 7
        0x47, 0xC5, 0x6B, 0x53, 0x83, 0x32, 0xF5, 0xED, 0x04, 0xAA, 0x3C, 0x2F, 0xFC, 0xE1, 0x3B, 0x36,
        0x65, 0x4C, 0x2A, 0x08, 0xF4, 0xCC, 0x23, 0x87, 0x55, 0xB2, 0xB3, 0x53, 0x50, 0x47, 0x26, 0x00,
        0x89, 0x61, 0x7F, 0x9F, 0xF4, 0xA3, 0xBF, 0x63, 0x99, 0x8D, 0x06, 0x52, 0x26, 0x58, 0xD9, 0xD1,
        0x74, 0x3F, 0xD4, 0xCE, 0x84, 0xF6, 0x28, 0xCC, 0x66, 0x67, 0xF7, 0xC8, 0xC3, 0x06, 0x97, 0x2C,
    }},
}};

// Built-in bit positions, table entries 0..6. Each lies in 0..8 or 16..28 so
// that its four bits stay inside the trailer word and clear of bits 12..15.
// Entry 6 is accepted when reading but never chosen when writing.
constexpr ScrambleKeys::PositionTable kBuiltInPositions = {5, 20, 0, 24, 8, 16, 28};

// The bits p..p+3 have to fit into 32 bits and miss bits 12..15. 8 passes because its last bit is
// 11, 9 fails because 9 + 3 is 12, and 28 is the highest that fits, using bits 28..31.
constexpr bool validPosition(unsigned p)
{
    return p <= 28 && (p + 3 < 12 || p > 15);
}

constexpr bool allPositionsValid(const ScrambleKeys::PositionTable& positions)
{
    for (const auto p : positions) {
        if (!validPosition(p))
            return false;
    }
    return true;
}

// builtIn() calls the constructor directly and so bypasses the check in create(); this makes the
// same check at compile time.
static_assert(allPositionsValid(kBuiltInPositions), "built-in bit positions break the trailer layout");

// Eight rows of 128 digits and one short line need little more than 1 KB, so this leaves ample
// room for comments.
constexpr std::size_t kMaxKeyFileSize = 64 * 1024;

void setError(std::string* error, const std::string& message)
{
    if (error)
        *error = message;
}

// A newline is not listed because parse() has already split the text there; '\r' is, so that files
// with CRLF line ends read the same.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string trimmed(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool parseKeyRow(const std::string& line, std::array<std::uint8_t, ScrambleKeys::kRowLength>& row, std::string& message)
{
    // Fixing the length first keeps the indexes 2 * i and 2 * i + 1 below inside the line.
    if (line.size() != 2 * ScrambleKeys::kRowLength) {
        message = "a key row must be exactly 128 hexadecimal digits, found " + std::to_string(line.size())
                + " characters";
        return false;
    }
    for (std::size_t i = 0; i < row.size(); ++i) {
        const int high = hexValue(line[2 * i]);
        const int low = hexValue(line[2 * i + 1]);
        // Columns count from 1 within the trimmed line. A bad character at index 5 is the low
        // digit of byte 2, so the message says 2 * 2 + 2 = 6. When both digits are bad, the high
        // one is named.
        if (high < 0 || low < 0) {
            message = "a key row may hold only hexadecimal digits (column "
                    + std::to_string(2 * i + (high < 0 ? 1 : 2)) + ")";
            return false;
        }
        // The first digit is the high half: "B5" gives 11 * 16 + 5 = 181.
        row[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

bool parsePositions(const std::string& line, ScrambleKeys::PositionTable& positions, std::string& message)
{
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < line.size()) {
        if (isBlank(line[pos])) {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < line.size() && !isBlank(line[end]))
            ++end;
        const std::string token = line.substr(pos, end - pos);
        pos = end;

        // Tested before storing, since an eighth number would land past the end of the array.
        if (count == positions.size()) {
            message = "expected exactly 7 bit positions, found more";
            return false;
        }
        unsigned value = 0;
        for (const char c : token) {
            // The size test comes before each further digit, so a long token cannot overflow the
            // value. "1000" still gets through the loop and is refused by validPosition(); a fifth
            // digit would find the value above 100 and stop here. Leading zeros are accepted: "05"
            // is 5.
            if (c < '0' || c > '9' || value > 100) {
                message = "bit position \"" + token + "\" is not a small decimal number";
                return false;
            }
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (!validPosition(value)) {
            message = "bit position " + std::to_string(value)
                    + " is invalid: it must be at most 28 and its four bits must lie clear of bits 12..15"
                      " (allowed: 0..8 and 16..28)";
            return false;
        }
        positions[count++] = static_cast<std::uint8_t>(value);
    }
    if (count != positions.size()) {
        message = "expected exactly 7 bit positions, found " + std::to_string(count);
        return false;
    }
    return true;
}

// The tables in force and the mutex that must be held to read or replace them. They start as a
// copy of the built-in tables, so active() works before any install().
struct ActiveKeys
{
    std::mutex mutex;
    ScrambleKeys keys = ScrambleKeys::builtIn();
};

// The object is made on first use, so even a call from another file's static initialiser finds it
// ready.
ActiveKeys& activeKeys()
{
    static ActiveKeys active; // thread-safe initialisation
    return active;
}

} // namespace

bool ScrambleKeys::isValidPosition(unsigned p)
{
    return validPosition(p);
}

// The key bytes need no check: any byte value will do as a key byte, and the array types fix the
// counts. The first bad position decides the message.
std::optional<ScrambleKeys> ScrambleKeys::create(const KeyTable& keys, const PositionTable& positions,
                                                 std::string* error)
{
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (!validPosition(positions[i])) {
            setError(error, "bit position " + std::to_string(positions[i]) + " (entry " + std::to_string(i)
                                + ") is invalid: it must be at most 28 and clear of bits 12..15");
            return std::nullopt;
        }
    }
    return ScrambleKeys(keys, positions);
}

const ScrambleKeys& ScrambleKeys::builtIn()
{
    static const ScrambleKeys keys(kBuiltInKeys, kBuiltInPositions);
    return keys;
}

// contentLines counts the lines that matter and so tells what the next one must be: 0..7 a key
// row, 8 the positions, anything later an error. lineNumber also counts comments and blank lines,
// so that messages match the line an editor shows.
std::optional<ScrambleKeys> ScrambleKeys::parse(const std::string& text, std::string* error)
{
    try {
        KeyTable keys{};
        PositionTable positions{};
        std::size_t contentLines = 0;
        std::size_t lineNumber = 0;
        std::size_t start = 0;
        // Skip a UTF-8 byte order mark.
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            start = 3;

        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            // The last line may lack its newline; end is then the text size, and start = end + 1
            // finishes the loop.
            if (end == std::string::npos)
                end = text.size();
            const std::string line = trimmed(text.substr(start, end - start));
            start = end + 1;
            ++lineNumber;

            // Tested after trimming, so an indented '#' also starts a comment. A '#' behind other
            // text does not, and makes that line fail.
            if (line.empty() || line[0] == '#')
                continue;

            std::string message;
            bool ok;
            if (contentLines < kRowCount)
                ok = parseKeyRow(line, keys[contentLines], message);
            else if (contentLines == kRowCount)
                ok = parsePositions(line, positions, message);
            else {
                ok = false;
                message = "unexpected text after the bit positions";
            }
            if (!ok) {
                setError(error, "line " + std::to_string(lineNumber) + ": " + message);
                return std::nullopt;
            }
            ++contentLines;
        }

        // Here the text ran out early, so there is no faulty line to name in the message.
        if (contentLines < kRowCount) {
            setError(error, "only " + std::to_string(contentLines) + " of 8 key rows, expected 8 key rows"
                            " followed by a line of 7 bit positions");
            return std::nullopt;
        }
        if (contentLines == kRowCount) {
            setError(error, "the line of 7 bit positions after the key rows is missing");
            return std::nullopt;
        }
        return create(keys, positions, error);
    } catch (const std::bad_alloc&) {
        setError(error, "out of memory");
        return std::nullopt;
    }
}

std::optional<ScrambleKeys> ScrambleKeys::loadFromFile(const std::filesystem::path& file, std::string* error)
{
    try {
        std::ifstream stream(file, std::ios::binary);
        if (!stream) {
            setError(error, file.string() + ": cannot be opened");
            return std::nullopt;
        }
        std::string text;
        char buffer[4096];
        // The last block is usually short: read() then reports failure although bytes arrived, and
        // gcount() saves them. 10000 bytes come as 4096, 4096 and 1808; the next read brings 0 and
        // ends the loop.
        while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0) {
            text.append(buffer, static_cast<std::size_t>(stream.gcount()));
            // Checked after each block, so an oversized file is given up within one block of the
            // limit instead of being read whole.
            if (text.size() > kMaxKeyFileSize) {
                setError(error, file.string() + ": too large for a key file");
                return std::nullopt;
            }
        }
        // Reaching the end sets only the eof and fail bits, so bad() singles out a real read
        // error.
        if (stream.bad()) {
            setError(error, file.string() + ": cannot be read");
            return std::nullopt;
        }
        std::string message;
        // A local message lets the file name be put in front of the line number that parse()
        // reports.
        auto keys = parse(text, &message);
        if (!keys)
            setError(error, file.string() + ": " + message);
        return keys;
    } catch (const std::exception& exception) {
        setError(error, file.string() + ": cannot be read (" + exception.what() + ")");
        return std::nullopt;
    }
}

// parse() skips the heading because it starts with '#'. Each byte becomes two digits, high half
// first, which gives the 128 digits per row that parseKeyRow() demands.
std::string ScrambleKeys::toText() const
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "# Scrambling key rows 0..7 (64 bytes each, hexadecimal), then bit positions 0..6.\n";
    for (const auto& row : m_keys) {
        for (const auto byte : row) {
            text += kDigits[byte >> 4];
            text += kDigits[byte & 0x0F];
        }
        text += '\n';
    }
    for (std::size_t i = 0; i < m_positions.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += std::to_string(m_positions[i]);
    }
    text += '\n';
    return text;
}

// Both tables change under one lock, so active() cannot return the rows of one set with the
// positions of another. A caller that already holds a copy goes on with the old tables.
void ScrambleKeys::install(const ScrambleKeys& keys)
{
    auto& active = activeKeys();
    std::lock_guard<std::mutex> lock(active.mutex);
    active.keys = keys;
}

ScrambleKeys ScrambleKeys::active()
{
    auto& active = activeKeys();
    std::lock_guard<std::mutex> lock(active.mutex);
    return active.keys;
}
