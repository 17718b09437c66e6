// The compound file's on-disk layout: special sector numbers, field offsets of the header and
// of a directory entry, and little-endian loads and stores. All integers in the file are
// little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace platform::storage {

inline constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
inline constexpr uint32_t kHeaderSize = 512;
// StoreU16 writes this as the bytes FE FF.
inline constexpr uint16_t kByteOrderMark = 0xFFFE;
inline constexpr uint16_t kMinorVersion = 0x003E;

// Sector numbers above kMaxRegularSector are markers.
inline constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
// This value and the next mark, in the FAT itself, the sectors taken up by the DIFAT and the FAT,
// so they are not mistaken for free ones.
inline constexpr uint32_t kDifatSector = 0xFFFFFFFC;
inline constexpr uint32_t kFatSector = 0xFFFFFFFD;
inline constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
inline constexpr uint32_t kFreeSector = 0xFFFFFFFF;
// Same value as kFreeSector but another field: this one ends links between directory entries,
// where 0 would mean the root entry.
inline constexpr uint32_t kNoStream = 0xFFFFFFFF;

inline constexpr uint32_t kMiniSectorShift = 6;
inline constexpr uint32_t kMiniSectorSize = 1u << kMiniSectorShift;
// The limit itself counts as large: 4095 bytes take 64 mini sectors, 4096 bytes take whole
// sectors.
inline constexpr uint32_t kMiniStreamCutoff = 4096;  // smaller streams live in the mini stream
// These fill the header exactly: 76 + 109 * 4 = 512.
inline constexpr uint32_t kHeaderDifatEntries = 109;
// A 512-byte sector holds 4 entries, a 4096-byte sector 32.
inline constexpr uint32_t kEntrySize = 128;
inline constexpr uint32_t kNameBytes = 64;  // 31 UTF-16 characters and the terminator

// Directory entry object types and colours.
inline constexpr uint8_t kEntryUnused = 0;
inline constexpr uint8_t kEntryStorage = 1;
inline constexpr uint8_t kEntryStream = 2;
inline constexpr uint8_t kEntryRoot = 5;
inline constexpr uint8_t kRed = 0;
inline constexpr uint8_t kBlack = 1;

// Header field offsets.
namespace header_field {
inline constexpr std::size_t kClsid = 8;
inline constexpr std::size_t kMinorVersion = 24;
inline constexpr std::size_t kMajorVersion = 26;
inline constexpr std::size_t kByteOrder = 28;
inline constexpr std::size_t kSectorShift = 30;
inline constexpr std::size_t kMiniSectorShift = 32;
inline constexpr std::size_t kDirectorySectors = 40;
inline constexpr std::size_t kFatSectors = 44;
inline constexpr std::size_t kFirstDirectorySector = 48;
inline constexpr std::size_t kTransactionSignature = 52;
inline constexpr std::size_t kMiniStreamCutoff = 56;
inline constexpr std::size_t kFirstMiniFatSector = 60;
inline constexpr std::size_t kMiniFatSectors = 64;
inline constexpr std::size_t kFirstDifatSector = 68;
inline constexpr std::size_t kDifatSectors = 72;
inline constexpr std::size_t kDifat = 76;
}  // namespace header_field

// Directory entry field offsets.
namespace entry_field {
inline constexpr std::size_t kName = 0;
// Counted in bytes with the terminator, so a name of 10 characters stores 22.
inline constexpr std::size_t kNameLength = 64;
inline constexpr std::size_t kType = 66;
inline constexpr std::size_t kColor = 67;
inline constexpr std::size_t kLeft = 68;
inline constexpr std::size_t kRight = 72;
// Index of the top entry of the tree of children; the other children hang off it through kLeft and
// kRight.
inline constexpr std::size_t kChild = 76;
inline constexpr std::size_t kClsid = 80;
inline constexpr std::size_t kStateBits = 96;
inline constexpr std::size_t kCreationTime = 100;
inline constexpr std::size_t kModifiedTime = 108;
inline constexpr std::size_t kStartSector = 116;
inline constexpr std::size_t kSize = 120;
}  // namespace entry_field

inline uint16_t LoadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Each byte is widened before the shift, since a byte of 0x80 or more shifted by 24 would not fit
// a signed int.
inline uint32_t LoadU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t LoadU64(const uint8_t* p) { return LoadU32(p) | (uint64_t(LoadU32(p + 4)) << 32); }

inline void StoreU16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void StoreU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void StoreU64(uint8_t* p, uint64_t v) {
  StoreU32(p, uint32_t(v));
  StoreU32(p + 4, uint32_t(v >> 32));
}

// The first three fields are little-endian integers, while the last eight bytes are kept in plain
// order, so the struct cannot be copied as one integer.
inline GUID LoadGuid(const uint8_t* p) {
  GUID g{LoadU32(p), LoadU16(p + 4), LoadU16(p + 6), {}};
  for (int i = 0; i < 8; ++i) g.Data4[i] = p[8 + i];
  return g;
}
inline void StoreGuid(uint8_t* p, const GUID& g) {
  StoreU32(p, g.Data1);
  StoreU16(p + 4, g.Data2);
  StoreU16(p + 6, g.Data3);
  for (int i = 0; i < 8; ++i) p[8 + i] = g.Data4[i];
}

// Units of `size` bytes needed to hold `bytes` bytes.
inline constexpr uint64_t UnitsFor(uint64_t bytes, uint64_t size) {
  // Rounds up: 65 bytes in units of 64 give 2, and 0 bytes give 0. `size` must not be 0, and
  // `bytes` near the 64-bit limit would wrap the sum; ReadLargeChain compares the size with the
  // file's before it calls this.
  return (bytes + size - 1) / size;
}

}  // namespace platform::storage
