/*
 * Computes where each part of the file goes, then derives the allocation tables from that plan.
 * PlanFileLayout assigns runs with two cursors, one counting mini sectors and one counting regular
 * sectors. FatEntries, MiniFatEntries and DifatEntries only read the finished runs, so they need a
 * layout that was planned successfully.
 */
#include "storage/file_layout.h"

#include "platform/storage.h"
#include "storage/cfb_format.h"

namespace platform::storage {
namespace {

constexpr uint32_t kEntriesPerSector = kWriteSectorSize / 4;

// Chains the run's units one after the other in `table`.
void ChainRun(const Run& run, std::vector<uint32_t>& table) {
  // A run of 3 from sector 10 gives 10 -> 11, 11 -> 12, 12 -> kEndOfChain. An empty run writes
  // nothing, so its first is never used as an index.
  for (uint32_t i = 0; i < run.count; ++i)
    table[run.first + i] = i + 1 < run.count ? run.first + i + 1 : kEndOfChain;
}

void MarkRun(const Run& run, uint32_t marker, std::vector<uint32_t>& table) {
  for (uint32_t i = 0; i < run.count; ++i) table[run.first + i] = marker;
}

// Places `count` units at `cursor`.
Run Place(uint64_t& cursor, uint64_t count) {
  Run run{count ? uint32_t(cursor) : kEndOfChain, uint32_t(count)};
  cursor += count;
  return run;
}

}  // namespace

HRESULT PlanFileLayout(uint64_t entries, const std::vector<uint64_t>& streamSizes,
                       FileLayout* layout) {
  FileLayout l;
  l.streams.resize(streamSizes.size());
  l.inMiniStream.resize(streamSizes.size());
  uint64_t miniCursor = 0;
  for (std::size_t i = 0; i < streamSizes.size(); ++i) {
    // Large streams wait for the second loop, since their sectors follow the mini stream. An empty
    // stream is handled here and gets an empty run.
    if (streamSizes[i] >= kMiniStreamCutoff) continue;
    l.inMiniStream[i] = true;
    l.streams[i] = Place(miniCursor, UnitsFor(streamSizes[i], kMiniSectorSize));
  }
  // The limits keep every sector number below kMaxRegularSector.
  constexpr uint64_t kLimit = kMaxRegularSector;
  // Checked after the mini runs are placed; on failure the local plan is dropped, so no truncated
  // number gets out.
  if (entries > kLimit || miniCursor > kLimit) return STG_E_MEDIUMFULL;
  l.miniStreamSize = miniCursor * kMiniSectorSize;

  uint64_t cursor = 0;
  l.directory = Place(cursor, UnitsFor(entries * kEntrySize, kWriteSectorSize));
  l.miniFat = Place(cursor, UnitsFor(miniCursor * 4, kWriteSectorSize));
  l.miniStream = Place(cursor, UnitsFor(l.miniStreamSize, kWriteSectorSize));
  for (std::size_t i = 0; i < streamSizes.size(); ++i) {
    if (l.inMiniStream[i]) continue;
    // Tested before Place, which narrows the cursor to 32 bits.
    if (cursor + UnitsFor(streamSizes[i], kWriteSectorSize) > kLimit) return STG_E_MEDIUMFULL;
    l.streams[i] = Place(cursor, UnitsFor(streamSizes[i], kWriteSectorSize));
  }
  // The FAT covers every sector, its own and the DIFAT's included.
  uint64_t fatSectors = 0;
  uint64_t difatSectors = 0;
  // FAT and DIFAT sectors need FAT entries too, so the counts are repeated until they settle. With
  // 128 sectors placed, one FAT sector makes 129, which needs two; 130 still fits in two, and the
  // loop ends.
  while (true) {
    const uint64_t needed = UnitsFor(cursor + fatSectors + difatSectors, kEntriesPerSector);
    const uint64_t difatNeeded = needed > kHeaderDifatEntries
                                     ? UnitsFor(needed - kHeaderDifatEntries, kEntriesPerSector - 1)
                                     : 0;
    if (needed == fatSectors && difatNeeded == difatSectors) break;
    fatSectors = needed;
    difatSectors = difatNeeded;
  }
  if (cursor + fatSectors + difatSectors > kLimit) return STG_E_MEDIUMFULL;
  l.fat = Place(cursor, fatSectors);
  l.difat = Place(cursor, difatSectors);
  l.totalSectors = uint32_t(cursor);
  *layout = std::move(l);
  return S_OK;
}

std::vector<uint32_t> FileLayout::FatEntries() const {
  std::vector<uint32_t> table(std::size_t(fat.count) * kEntriesPerSector, kFreeSector);
  // The mini stream is chained here because it occupies regular sectors itself.
  for (const Run* run : {&directory, &miniFat, &miniStream}) ChainRun(*run, table);
  for (std::size_t i = 0; i < streams.size(); ++i)
    if (!inMiniStream[i]) ChainRun(streams[i], table);
  // These sectors belong to no chain; their entries hold a marker instead of a next sector.
  MarkRun(fat, kFatSector, table);
  MarkRun(difat, kDifatSector, table);
  return table;
}

std::vector<uint32_t> FileLayout::MiniFatEntries() const {
  std::vector<uint32_t> table(std::size_t(miniFat.count) * kEntriesPerSector, kFreeSector);
  // These runs count mini sectors, so their chains belong in this table; in the FAT they would
  // overwrite entries of unrelated sectors.
  for (std::size_t i = 0; i < streams.size(); ++i)
    if (inMiniStream[i]) ChainRun(streams[i], table);
  return table;
}

std::vector<uint32_t> FileLayout::DifatEntries() const {
  // The header's 109 entries, then kEntriesPerSector per DIFAT sector (the last one links).
  std::vector<uint32_t> entries(kHeaderDifatEntries + std::size_t(difat.count) * kEntriesPerSector,
                                kFreeSector);
  for (uint32_t i = 0; i < fat.count; ++i) {
    // Skips the link at the end of each DIFAT sector: i = 235 goes to slot 235, but i = 236 goes
    // to 109 + 128 = 237, as slot 236 is the first link.
    const std::size_t slot =
        i < kHeaderDifatEntries
            ? i
            : kHeaderDifatEntries +
                  (i - kHeaderDifatEntries) / (kEntriesPerSector - 1) * kEntriesPerSector +
                  (i - kHeaderDifatEntries) % (kEntriesPerSector - 1);
    entries[slot] = fat.first + i;
  }
  for (uint32_t d = 0; d < difat.count; ++d)
    entries[kHeaderDifatEntries + std::size_t(d) * kEntriesPerSector + kEntriesPerSector - 1] =
        d + 1 < difat.count ? difat.first + d + 1 : kEndOfChain;
  return entries;
}

}  // namespace platform::storage
