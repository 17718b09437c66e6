// Where the writer puts everything in a version 3 file: the directory first, then the mini
// FAT, the mini stream, each large stream, the FAT and the DIFAT sectors, each one run of
// consecutive sectors. Streams under the cutoff take consecutive mini sectors.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <vector>

namespace platform::storage {

struct Run {
  uint32_t first = 0;  // kEndOfChain for an empty run
  uint32_t count = 0;
};

struct FileLayout {
  Run directory;
  Run miniFat;
  Run miniStream;
  Run fat;
  Run difat;
  uint64_t miniStreamSize = 0;
  uint32_t totalSectors = 0;
  std::vector<Run> streams;  // sectors, or mini sectors for streams under the cutoff
  std::vector<bool> inMiniStream;

  // The FAT and mini FAT entries, padded with free entries to whole sectors.
  std::vector<uint32_t> FatEntries() const;
  std::vector<uint32_t> MiniFatEntries() const;
  // The FAT sector numbers the header holds, and those of each DIFAT sector with its link.
  std::vector<uint32_t> DifatEntries() const;
};

// A layout for a directory of `entries` entries and streams of the given sizes.
// More sectors than the format can number: STG_E_MEDIUMFULL.
HRESULT PlanFileLayout(uint64_t entries, const std::vector<uint64_t>& streamSizes,
                       FileLayout* layout);

inline constexpr uint32_t kWriteSectorSize = 512;

}  // namespace platform::storage
