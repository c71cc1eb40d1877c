#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The two tables of the stored-file scrambling (see FileScrambler.h): 8 key
// rows of 64 bytes, and 7 bit positions that say where the key row is kept in
// a scrambled buffer's 32-bit trailer.
//
// The scrambling only keeps stored XML from being read or edited casually in a
// text editor. It is not protection: every build carries these tables, and
// anyone holding a file and a build can read the file.
//
// The tables are a setting: builtIn() holds the defaults compiled into this
// program; a deployment that must exchange files with other software (for
// example a tablet app built with different tables) points the application's
// key-file setting at a key file, which the application loads and installs at
// start. Files can only be read back with the tables they were written with.
//
// Key-file format (UTF-8/ASCII text; blank lines and lines whose first
// non-blank character is '#' are ignored; surrounding blanks and a trailing
// CR are ignored):
//   - 8 lines, key rows 0..7 in order, each exactly 128 hexadecimal digits
//     (64 bytes, upper or lower case, no separators);
//   - then 1 line of exactly 7 decimal bit positions, table entries 0..6 in
//     order, separated by blanks. Each position p must be at most 28 and its
//     four bits p..p+3 must lie clear of trailer bits 12..15, so p is 0..8 or
//     16..28.
//   - nothing else. toText() writes this format.
class ScrambleKeys
{
public:
    static constexpr std::size_t kRowCount = 8;
    static constexpr std::size_t kRowLength = 64;
    static constexpr std::size_t kPositionCount = 7;

    using KeyTable = std::array<std::array<std::uint8_t, kRowLength>, kRowCount>;
    using PositionTable = std::array<std::uint8_t, kPositionCount>;

    // Tables checked against the rules above (only the positions can be
    // wrong); nothing, with a message in *error when given, otherwise.
    static std::optional<ScrambleKeys> create(const KeyTable& keys, const PositionTable& positions,
                                              std::string* error = nullptr);

    // True when p is a valid bit position: p <= 28 and bits p..p+3 clear of
    // bits 12..15.
    static bool isValidPosition(unsigned p);

    // The defaults compiled into this program.
    static const ScrambleKeys& builtIn();

    // Reads and checks a key file. Any fault (unreadable file, a missing,
    // extra or malformed line, a bad position) gives nothing and a message
    // naming the file and line in *error when given; never a partial table.
    static std::optional<ScrambleKeys> loadFromFile(const std::filesystem::path& file, std::string* error = nullptr);

    // The same check on key-file text already in memory.
    static std::optional<ScrambleKeys> parse(const std::string& text, std::string* error = nullptr);

    // The key-file text of these tables; parse(toText()) gives them back.
    std::string toText() const;

    // The tables the scrambler uses, process-wide. builtIn() until install()
    // is called. Both are thread-safe; active() returns a copy, so a
    // concurrent install() never changes tables in use by a running call.
    static void install(const ScrambleKeys& keys);
    static ScrambleKeys active();

    std::uint8_t keyByte(unsigned row, std::size_t index) const { return m_keys[row][index % kRowLength]; }
    unsigned position(unsigned tableIndex) const { return m_positions[tableIndex]; }
    const KeyTable& keys() const { return m_keys; }
    const PositionTable& positions() const { return m_positions; }

    bool operator==(const ScrambleKeys& other) const
    {
        return m_keys == other.m_keys && m_positions == other.m_positions;
    }
    bool operator!=(const ScrambleKeys& other) const { return !(*this == other); }

private:
    ScrambleKeys(const KeyTable& keys, const PositionTable& positions) : m_keys(keys), m_positions(positions) {}

    KeyTable m_keys;
    PositionTable m_positions;
};
