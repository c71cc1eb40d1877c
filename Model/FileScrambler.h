#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class ScrambleKeys;

// Scrambling of stored XML text (controller and project container sections,
// touch-panel files, style files). It only keeps the text from being read or
// edited casually in a text editor; it is not protection of any kind. There is
// no checksum either: a changed body still descrambles, to changed text.
//
// Stored form of n data bytes, n + 4 bytes in all:
//   bytes 0 .. n-1  data byte i XOR byte (i mod 64) of key row r
//   bytes n .. n+3  trailer T, a 32-bit word stored little-endian
// Trailer bits:
//   12..15          k, an index into the bit-position table: 0..5 when
//                   written, 0..6 accepted when read
//   p .. p+3        r, the key row 0..7, where p = bit-position table entry k
//   all others      random filler, ignored when read
// Row, index and filler are drawn for every call from Platform::RandomSource,
// so two scrambles of the same text almost always differ. The key rows and bit
// positions are the process's active ScrambleKeys.
//
// None of these functions throws, except the vector scrambleFileData when
// memory runs out (std::bad_alloc).

// Scrambles n bytes. On success `out` is a new array of n + 4 bytes that the
// caller releases with delete[], and `outLen` is n + 4. Refused (false,
// outputs untouched) when `in` is null and n > 0, or when the array cannot be
// allocated. A null `in` with n == 0 is an empty input (an empty vector's
// data() may be null) and scrambles to the four trailer bytes alone.
bool scrambleFileData(const unsigned char* in, std::size_t n, unsigned char*& out, std::size_t& outLen);

// Descrambles m stored bytes. On success `out` is a new array of m - 4 bytes
// (a zero-length array when m is 4) that the caller releases with delete[],
// and `outLen` is m - 4.
//  - `in` null or m < 4: refused, outputs untouched.
//  - m == 4: success with an empty result; the trailer is not examined.
//  - trailer index k of 7..15: refused, nothing allocated, outputs untouched.
//  - row nibble r of 8..15: refused with `out` set to null and `outLen` to 0.
// rowHint must be -1 ("take the row from the trailer"); any other value is
// refused with the outputs untouched.
bool descrambleFileData(const unsigned char* in, std::size_t m, unsigned char*& out, std::size_t& outLen,
                        int rowHint = -1);

// The same on vectors: the scrambled form of `data`.
std::vector<unsigned char> scrambleFileData(const std::vector<unsigned char>& data);

// The same on vectors: the descrambled bytes, or nothing whenever the raw form
// above returns false.
std::optional<std::vector<unsigned char>> descrambleFileData(const std::vector<unsigned char>& stored);

// The same in place, sparing the copies: scrambles the bytes of `buffer`
// from `from` to its end and appends the four trailer bytes. Throws
// std::bad_alloc when the buffer cannot grow.
void scrambleInPlace(std::vector<unsigned char>& buffer, std::size_t from);

// The same in place: the first m - 4 of the m stored bytes at `data` become
// the descrambled bytes and `length` is m - 4. Refused (false, nothing
// changed) wherever descrambleFileData refuses.
bool descrambleInPlace(unsigned char* data, std::size_t m, std::size_t& length);

// Test seam: the scrambling with a chosen row (0..7), table index (0..6; only
// 0..5 are chosen by scrambleFileData), filler and tables, and with the
// raw-pointer contract of scrambleFileData. A row or index out of range is
// refused.
namespace FileScramblerDetail {

bool scrambleWith(const unsigned char* in, std::size_t n, unsigned row, unsigned tableIndex, std::uint32_t filler,
                  const ScrambleKeys& keys, unsigned char*& out, std::size_t& outLen);

} // namespace FileScramblerDetail
