/*
 * Turns the sector tables of a compound file into lists of sector numbers and reads the bytes
 * behind them. LoadFat gathers the FAT's own sectors and reads them as one table, WalkChain
 * follows such a table, and the read functions fetch what a finished chain holds. One SectorClaims
 * passed through these calls is what exposes cycles and shared sectors.
 */
#include "storage/sector_chains.h"

#include "storage/cfb_format.h"
#include "storage/file_io.h"

#include <algorithm>

namespace platform::storage {

SectorGeometry SectorGeometry::ForFile(const Header& header, uint64_t fileSize) {
  SectorGeometry g;
  g.sectorSize = header.SectorSize();
  g.headerBytes = header.HeaderBytes();
  g.fileSize = fileSize;
  // A file no longer than its header has no body; without the test the subtraction would wrap.
  const uint64_t body = fileSize > g.headerBytes ? fileSize - g.headerBytes : 0;
  const uint64_t cap = uint64_t(kMaxRegularSector) + 1;
  // Rounded up here and down below: with a 512-byte header and sectors, a 1300-byte file has a
  // 788-byte body, so 2 sectors begin in it and 1 is whole.
  g.fileSectors = uint32_t(std::min<uint64_t>(UnitsFor(body, g.sectorSize), cap));
  g.wholeSectors = uint32_t(std::min<uint64_t>(body / g.sectorSize, cap));
  return g;
}

bool SectorClaims::Claim(uint32_t sector) {
  if (sector >= taken_.size() || taken_[sector]) return false;
  taken_[sector] = true;
  return true;
}

HRESULT WalkChain(const std::vector<uint32_t>& table, uint32_t start, uint64_t wanted,
                  uint32_t limit, SectorClaims& claims, std::vector<uint32_t>* chain) {
  chain->clear();
  const uint64_t bound = std::min<uint64_t>(limit, table.size());
  if (wanted != kWholeChain) {
    // Refused before the reserve, so a damaged size cannot ask for a huge allocation.
    if (wanted > bound) return STG_E_DOCFILECORRUPT;  // more sectors than there can be
    chain->reserve(std::size_t(wanted));
  }
  uint32_t sector = start;
  // A counted walk of 0 sectors succeeds without looking at start, and the entry after the last
  // wanted sector is not checked. An early end marker fails the bound test below.
  while (wanted == kWholeChain ? sector != kEndOfChain : chain->size() < wanted) {
    if (sector >= bound || !claims.Claim(sector)) return STG_E_DOCFILECORRUPT;
    chain->push_back(sector);
    sector = table[sector];
  }
  return S_OK;
}

HRESULT LoadFat(int fd, const Header& header, const SectorGeometry& geometry, SectorClaims& claims,
                std::vector<uint32_t>* fat) {
  const uint32_t perSector = geometry.sectorSize / 4;
  if (header.fatSectors > geometry.wholeSectors || header.difatSectors > geometry.wholeSectors)
    return STG_E_DOCFILECORRUPT;
  std::vector<uint32_t> fatSectors(header.difat,
                                   header.difat + std::min(header.fatSectors, kHeaderDifatEntries));
  uint64_t remaining = header.fatSectors - fatSectors.size();
  // Each DIFAT sector gives one entry fewer than it holds, because its last entry links to the
  // next DIFAT sector.
  if (remaining > uint64_t(header.difatSectors) * (perSector - 1)) return STG_E_DOCFILECORRUPT;
  std::vector<uint8_t> difat(geometry.sectorSize);
  uint32_t next = header.firstDifatSector;
  while (remaining > 0) {
    if (next >= geometry.wholeSectors || !claims.Claim(next)) return STG_E_DOCFILECORRUPT;
    HRESULT hr = ReadExactAt(fd, geometry.Offset(next), difat.data(), difat.size());
    if (FAILED(hr)) return hr;
    // With 512-byte sectors and 191 numbers still to find, the first DIFAT sector gives 127 and
    // the second 64.
    const uint32_t take = uint32_t(std::min<uint64_t>(remaining, perSector - 1));
    for (uint32_t i = 0; i < take; ++i) fatSectors.push_back(LoadU32(difat.data() + 4 * i));
    remaining -= take;
    next = LoadU32(difat.data() + 4 * (perSector - 1));
  }
  // The DIFAT sectors are claimed by now, so a FAT sector that repeats or doubles as one of them
  // fails here.
  for (uint32_t sector : fatSectors)
    if (sector >= geometry.wholeSectors || !claims.Claim(sector)) return STG_E_DOCFILECORRUPT;
  // The collected list serves as a chain itself: its order is the order of the FAT's entries.
  return ReadChainEntries(fd, geometry, fatSectors, fat);
}

HRESULT ReadChainBytes(int fd, const SectorGeometry& geometry, const std::vector<uint32_t>& chain,
                       uint64_t offset, void* buffer, std::size_t count) {
  return ReadChainRuns(geometry, chain, offset, buffer, count,
                       [fd](uint64_t at, void* out, std::size_t n) {
                         return ReadExactAt(fd, at, out, n);
                       });
}

HRESULT ReadChainEntries(int fd, const SectorGeometry& geometry, const std::vector<uint32_t>& chain,
                         std::vector<uint32_t>* entries) {
  std::vector<uint8_t> bytes(chain.size() * std::size_t(geometry.sectorSize));
  HRESULT hr = ReadChainBytes(fd, geometry, chain, 0, bytes.data(), bytes.size());
  if (FAILED(hr)) return hr;
  entries->resize(bytes.size() / 4);
  for (std::size_t i = 0; i < entries->size(); ++i) (*entries)[i] = LoadU32(bytes.data() + 4 * i);
  return S_OK;
}

}  // namespace platform::storage
