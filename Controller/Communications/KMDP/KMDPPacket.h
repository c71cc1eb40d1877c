#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace TRLN_Communications {
namespace KMDP {

// Layout of a meter datagram: a 20-byte packet header ("KMDP", an 8-byte
// name, a code of up to 4 characters padded with zero bytes, a 32-bit
// value) followed by items back to back. Each item has an 8-byte header
// (flags and type code, 24-bit id, 16-bit value, element count), in the
// extended form followed by a block whose first two bytes give its length,
// and then count elements whose size depends on the type code.
// Header numbers are big-endian.
//
// Every function works on caller-supplied buffers, never reads past the
// given length and returns false on a null buffer.

constexpr std::size_t kHeaderSize = 20;
constexpr std::size_t kItemHeaderSize = 8;
constexpr std::size_t kMaxExtendedBlock = 1024;
// Room a target of readItemHeader must offer.
constexpr std::size_t kMaxItemHeaderSize = 1036;
constexpr std::size_t kNameSize = 8;
constexpr std::size_t kCodeSize = 4;
constexpr int kTypeRowCount = 10;

constexpr std::uint8_t kMoreItemsBit = 0x80;
constexpr std::uint8_t kExtendedBit = 0x40;
constexpr std::uint8_t kTypeCodeMask = 0x1F;

bool checkMagic(const std::uint8_t* data, std::size_t length);
// Copies the 20 header bytes; false when fewer are given.
bool readHeader(std::uint8_t* target, const std::uint8_t* data, std::size_t length, std::size_t& consumed);
// Copies the item header (8 bytes, or 8 + block length in the extended
// form) into target (kMaxItemHeaderSize bytes); false when it is cut off or
// its block is too long.
bool readItemHeader(std::uint8_t* target, const std::uint8_t* data, std::size_t length, std::size_t& consumed);
// The row of the type table for the item header's type code, or -1.
int findTypeIndex(const std::uint8_t* itemHeader);
// Element size of a row; 0 for a row outside the table.
std::size_t elementSizeOf(int row);

// Writers for a packet of at least kHeaderSize bytes.
bool writeHeader(std::uint8_t* packet, const std::string& name, const std::string& code);
bool writeValue(std::uint8_t* packet, std::uint32_t value);
bool checkHeader(const std::uint8_t* packet, const std::string& name, const std::string& code);
// Writes an 8-byte short item header (bits 7 and 6 clear).
bool writeItemHeader(std::uint8_t* item, int row, std::uint32_t id, std::uint16_t value16, std::uint16_t count);
// Writes the 8 bytes of writeItemHeader, then the block: its length C, its
// two following bytes and (when C - 4 is below kMaxExtendedBlock) C - 4 data
// bytes. The caller sets the extended bit. `block` holds at least
// max(4, C) bytes; item has room for 8 + max(4, C) bytes.
bool writeExtendedItemHeader(std::uint8_t* item, int row, std::uint32_t id, std::uint16_t value16,
                             std::uint16_t count, const std::uint8_t* block);

} // namespace KMDP
} // namespace TRLN_Communications
