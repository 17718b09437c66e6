// The tests' own small writer of compound files, sector by sector, for files the platform
// does not write: version 4, and damaged or hostile tables and directories. It knows the
// format from its documentation only and shares nothing with the platform's code.
#pragma once

#include "storage_support.h"

#include <cstdint>
#include <string>
#include <vector>

namespace storage_test {

inline constexpr uint32_t kNone = 0xFFFFFFFF;  // no sibling, no child; a free sector
inline constexpr uint32_t kEnd = 0xFFFFFFFE;   // end of a chain
inline constexpr uint8_t kStorageEntry = 1;
inline constexpr uint8_t kStreamEntry = 2;
inline constexpr uint8_t kRootEntry = 5;

struct EntryPlan {
  std::u16string name;
  uint8_t type = kStreamEntry;
  uint32_t left = kNone;
  uint32_t right = kNone;
  uint32_t child = kNone;
  uint8_t color = 1;  // black
  uint32_t start = kEnd;
  uint64_t size = 0;
};

// A laid-out file, with what tests need to damage it in place.
struct BuiltFile {
  ByteVector bytes;
  uint32_t sectorSize = 512;
  uint32_t headerBytes = 512;
  uint32_t directoryStart = 0;  // the directory's sectors are consecutive
  uint32_t miniFatStart = kEnd;
  std::vector<uint32_t> fatSectors;

  std::size_t SectorOffset(uint32_t sector) const {
    return headerBytes + std::size_t(sector) * sectorSize;
  }
  std::size_t EntryOffset(uint32_t entry) const {
    return SectorOffset(directoryStart) + 128 * std::size_t(entry);
  }
  void SetU16(std::size_t offset, uint16_t value);
  void SetU32(std::size_t offset, uint32_t value);
  void SetU64(std::size_t offset, uint64_t value);
  uint32_t GetU32(std::size_t offset) const;
  void SetFat(uint32_t sector, uint32_t next);
  void SetMiniFat(uint32_t miniSector, uint32_t next);
};

class CfbBuilder {
 public:
  explicit CfbBuilder(uint16_t majorVersion = 3);

  // Entry 0 is the root; add the others and link them yourself.
  std::vector<EntryPlan> entries;

  // A new run of consecutive sectors holding `bytes`, chained in the FAT; its first sector.
  uint32_t AddSectors(const ByteVector& bytes);
  // A new run of mini sectors holding `bytes`, chained in the mini FAT; its first mini sector.
  uint32_t AddMini(const ByteVector& bytes);
  // A stream entry with its bytes placed where the format puts a stream of that size.
  uint32_t AddStream(const std::u16string& name, const ByteVector& bytes);

  // Lays out the mini stream, mini FAT, directory, FAT and DIFAT after the data.
  BuiltFile Build();

 private:
  uint16_t major_;
  uint32_t sectorSize_;
  std::vector<uint8_t> data_;  // the sectors so far
  std::vector<uint32_t> fat_;  // their FAT entries
  ByteVector miniStream_;
  std::vector<uint32_t> miniFat_;
};

// The root and the named streams as a balanced tree under the root; returns the entries'
// indices in the order given. Names must be given in the format's order.
void LinkBalanced(std::vector<EntryPlan>& entries, const std::vector<uint32_t>& ordered,
                  uint32_t parent);

}  // namespace storage_test
