// Sector chains: the FAT (found through the header's and the DIFAT sectors' lists), walking
// a chain through the FAT or the mini FAT, and reading the bytes a chain holds.
//
// The reader claims every sector it takes for a structure. A sector claimed twice is a cycle
// or two structures sharing a sector, both damage; so walking every chain of a file costs at
// most one step per sector of the file, whatever its tables say.
#pragma once

#include "storage/cfb_header.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::storage {

// Where sectors lie in a file of fileSize bytes.
struct SectorGeometry {
  uint32_t sectorSize = 512;
  uint32_t headerBytes = 512;
  uint64_t fileSize = 0;
  uint32_t fileSectors = 0;   // sectors that begin inside the file (the last may be short)
  uint32_t wholeSectors = 0;  // sectors that lie wholly inside the file

  static SectorGeometry ForFile(const Header& header, uint64_t fileSize);
  uint64_t Offset(uint32_t sector) const { return headerBytes + uint64_t(sector) * sectorSize; }
};

class SectorClaims {
 public:
  explicit SectorClaims(uint32_t count) : taken_(count, false) {}
  // False when the sector lies outside the range or was claimed already.
  bool Claim(uint32_t sector);

 private:
  std::vector<bool> taken_;
};

// Marks "walk to the chain's end".
inline constexpr uint64_t kWholeChain = UINT64_MAX;

// Follows `table` from `start` for `wanted` sectors (or to ENDOFCHAIN for kWholeChain),
// claiming each one. A sector at or beyond `limit` or beyond the table, a second claim, or a
// chain that ends before `wanted` sectors: STG_E_DOCFILECORRUPT.
HRESULT WalkChain(const std::vector<uint32_t>& table, uint32_t start, uint64_t wanted,
                  uint32_t limit, SectorClaims& claims, std::vector<uint32_t>* chain);

// Reads the FAT: its sector numbers from the header and the DIFAT chain, then its sectors.
// FAT and DIFAT sectors are claimed; all must lie wholly in the file.
HRESULT LoadFat(int fd, const Header& header, const SectorGeometry& geometry, SectorClaims& claims,
                std::vector<uint32_t>* fat);

// Splits the `count` bytes at `offset` of the data a chain of sectors holds into runs of
// consecutive sectors and calls read(fileOffset, out, n) for each, in order, until one
// fails. A range beyond the chain: STG_E_READFAULT.
template <class ReadRun>
HRESULT ReadChainRuns(const SectorGeometry& geometry, const std::vector<uint32_t>& chain,
                      uint64_t offset, void* buffer, std::size_t count, ReadRun&& read) {
  const uint32_t size = geometry.sectorSize;
  auto* out = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    const uint64_t index = offset / size;
    if (index >= chain.size()) return STG_E_READFAULT;
    const uint32_t first = chain[index];
    const uint32_t within = uint32_t(offset % size);
    uint64_t span = size - within;
    for (uint64_t next = index + 1;
         span < count && next < chain.size() && chain[next] == first + (next - index); ++next)
      span += size;
    const std::size_t n = std::size_t(span < count ? span : count);
    const HRESULT hr = read(geometry.Offset(first) + within, out, n);
    if (FAILED(hr)) return hr;
    out += n;
    offset += n;
    count -= n;
  }
  return S_OK;
}

// Reads `count` bytes at `offset` of the data a chain of sectors holds, one read for each
// run of consecutive sectors. The range must lie within the chain.
HRESULT ReadChainBytes(int fd, const SectorGeometry& geometry, const std::vector<uint32_t>& chain,
                       uint64_t offset, void* buffer, std::size_t count);

// A chain's sectors read as little-endian 32-bit entries (the FAT, the mini FAT).
HRESULT ReadChainEntries(int fd, const SectorGeometry& geometry, const std::vector<uint32_t>& chain,
                         std::vector<uint32_t>* entries);

}  // namespace platform::storage
