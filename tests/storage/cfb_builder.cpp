/*
 * Lays out a compound file in memory from streams and directory entries. Added bytes go to whole
 * sectors, with one FAT entry appended per sector, so a sector's number is its index in the FAT;
 * small streams go through a parallel mini stream and mini FAT. Build then places those tables and
 * the directory, sizes the FAT and DIFAT and writes the header. Entries must be added and linked
 * before Build, which appends to the same tables and is meant to run once per builder. The
 * result's setters overwrite fields in place without moving anything.
 */
#include "cfb_builder.h"

namespace storage_test {
namespace {

constexpr uint32_t kFatMarker = 0xFFFFFFFD;
constexpr uint32_t kDifatMarker = 0xFFFFFFFC;

void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void Put64(uint8_t* p, uint64_t v) {
  Put32(p, uint32_t(v));
  Put32(p + 4, uint32_t(v >> 32));
}

// Rounds up to whole sectors and pads with 0xFF, so unused slots read as kNone: 3 values in
// 512-byte sectors give 12 bytes of data and 500 of padding. No values give no bytes.
ByteVector Entries32(const std::vector<uint32_t>& values, uint32_t sectorSize) {
  ByteVector bytes((values.size() * 4 + sectorSize - 1) / sectorSize * sectorSize, 0xFF);
  for (std::size_t i = 0; i < values.size(); ++i) Put32(bytes.data() + 4 * i, values[i]);
  return bytes;
}

}  // namespace

void BuiltFile::SetU16(std::size_t offset, uint16_t value) { Put16(bytes.data() + offset, value); }
void BuiltFile::SetU32(std::size_t offset, uint32_t value) { Put32(bytes.data() + offset, value); }
void BuiltFile::SetU64(std::size_t offset, uint64_t value) { Put64(bytes.data() + offset, value); }
uint32_t BuiltFile::GetU32(std::size_t offset) const {
  const uint8_t* p = bytes.data() + offset;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// With 512-byte sectors a FAT sector holds 128 entries, so sector 130 is slot 2 of fatSectors[1].
// Next is written unchecked, which lets a test build loops or broken chains.
void BuiltFile::SetFat(uint32_t sector, uint32_t next) {
  const uint32_t perSector = sectorSize / 4;
  SetU32(SectorOffset(fatSectors[sector / perSector]) + 4 * (sector % perSector), next);
}

// Needs a file with small streams; otherwise miniFatStart is kEnd and the offset lies far beyond
// the bytes.
void BuiltFile::SetMiniFat(uint32_t miniSector, uint32_t next) {
  // The builder's mini FAT sectors are consecutive.
  SetU32(SectorOffset(miniFatStart) + 4 * miniSector, next);
}

CfbBuilder::CfbBuilder(uint16_t majorVersion)
    : major_(majorVersion), sectorSize_(majorVersion == 4 ? 4096 : 512) {
  EntryPlan root;
  root.name = u"Root Entry";
  root.type = kRootEntry;
  entries.push_back(root);
}

// With 512-byte sectors, 1000 bytes added at sector 3 take sectors 3 and 4, chained 3 to 4 to
// kEnd, the rest zero. Empty input takes no sector and returns kEnd.
uint32_t CfbBuilder::AddSectors(const ByteVector& bytes) {
  const uint32_t first = uint32_t(fat_.size());
  const uint32_t count = uint32_t((bytes.size() + sectorSize_ - 1) / sectorSize_);
  if (count == 0) return kEnd;
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  data_.resize(std::size_t(first + count) * sectorSize_, 0);
  for (uint32_t i = 0; i < count; ++i) fat_.push_back(i + 1 < count ? first + i + 1 : kEnd);
  return first;
}

uint32_t CfbBuilder::AddMini(const ByteVector& bytes) {
  const uint32_t first = uint32_t(miniFat_.size());
  const uint32_t count = uint32_t((bytes.size() + 63) / 64);
  if (count == 0) return kEnd;
  miniStream_.insert(miniStream_.end(), bytes.begin(), bytes.end());
  miniStream_.resize(std::size_t(first + count) * 64, 0);
  for (uint32_t i = 0; i < count; ++i) miniFat_.push_back(i + 1 < count ? first + i + 1 : kEnd);
  return first;
}

uint32_t CfbBuilder::AddStream(const std::u16string& name, const ByteVector& bytes) {
  EntryPlan entry;
  entry.name = name;
  entry.size = bytes.size();
  // The limit must match the 4096 written in the header: a stream of 4095 bytes goes to mini
  // sectors, one of 4096 to ordinary ones.
  entry.start = bytes.size() < 4096 ? AddMini(bytes) : AddSectors(bytes);
  entries.push_back(entry);
  return uint32_t(entries.size() - 1);
}

BuiltFile CfbBuilder::Build() {
  BuiltFile file;
  file.sectorSize = sectorSize_;
  file.headerBytes = sectorSize_;
  // The root entry owns the mini stream, so its start and size must be set before the directory is
  // serialised below.
  if (!miniStream_.empty()) {
    entries[0].start = AddSectors(miniStream_);
    entries[0].size = miniStream_.size();
  }
  if (!miniFat_.empty()) file.miniFatStart = AddSectors(Entries32(miniFat_, sectorSize_));

  ByteVector directory((entries.size() * 128 + sectorSize_ - 1) / sectorSize_ * sectorSize_, 0);
  for (std::size_t i = 0; i < directory.size() / 128; ++i) {
    uint8_t* e = directory.data() + 128 * i;
    Put32(e + 68, kNone);
    Put32(e + 72, kNone);
    Put32(e + 76, kNone);
    if (i >= entries.size()) continue;
    const EntryPlan& plan = entries[i];
    // Stopping at 32 units keeps a long name out of the length field at offset 64. That length is
    // in bytes and counts the closing zero: 22 for "Root Entry".
    for (std::size_t c = 0; c < plan.name.size() && c < 32; ++c) Put16(e + 2 * c, plan.name[c]);
    Put16(e + 64, uint16_t(2 * (plan.name.size() + 1)));
    e[66] = plan.type;
    e[67] = plan.color;
    Put32(e + 68, plan.left);
    Put32(e + 72, plan.right);
    Put32(e + 76, plan.child);
    Put32(e + 116, plan.start);
    Put64(e + 120, plan.size);
  }
  file.directoryStart = AddSectors(directory);

  // FAT sectors, and DIFAT sectors when more than 109 FAT sectors are needed.
  const uint32_t perSector = sectorSize_ / 4;
  uint32_t fatCount = 0;
  uint32_t difatCount = 0;
  // The FAT also covers its own and the DIFAT's sectors, so the counts are repeated until they
  // settle. With 128 entries per sector, 128 sectors need 1, then 129 need 2, and 130 still need
  // 2.
  for (;;) {
    const uint32_t total = uint32_t(fat_.size()) + fatCount + difatCount;
    const uint32_t needFat = (total + perSector - 1) / perSector;
    const uint32_t needDifat =
        needFat > 109 ? (needFat - 109 + perSector - 2) / (perSector - 1) : 0;
    if (needFat == fatCount && needDifat == difatCount) break;
    fatCount = needFat;
    difatCount = needDifat;
  }
  const uint32_t firstFat = uint32_t(fat_.size());
  for (uint32_t i = 0; i < fatCount; ++i) {
    fat_.push_back(kFatMarker);
    file.fatSectors.push_back(firstFat + i);
  }
  const uint32_t firstDifat = uint32_t(fat_.size());
  for (uint32_t i = 0; i < difatCount; ++i) fat_.push_back(kDifatMarker);
  std::vector<uint32_t> fat = fat_;
  fat.resize(std::size_t(fatCount) * perSector, kNone);
  ByteVector fatBytes = Entries32(fat, sectorSize_);
  std::vector<uint32_t> difat;
  for (uint32_t i = 109; i < fatCount; ++i) {
    difat.push_back(firstFat + i);
    // The last slot of a DIFAT sector links to the next one, so a 512-byte sector lists 127 FAT
    // sectors; the link is added when slot 127 is reached.
    if (difat.size() % perSector == perSector - 1) {
      const uint32_t written = uint32_t(difat.size() / perSector);
      difat.push_back(written + 1 < difatCount ? firstDifat + written + 1 : kEnd);
    }
  }
  while (difat.size() < std::size_t(difatCount) * perSector) {
    difat.push_back(difat.size() % perSector == perSector - 1 ? kEnd : kNone);
  }

  file.bytes.assign(sectorSize_, 0);
  uint8_t* h = file.bytes.data();
  const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::copy(signature, signature + 8, h);
  Put16(h + 24, 0x3E);
  Put16(h + 26, major_);
  Put16(h + 28, 0xFFFE);
  // Sizes are stored as powers of two: 9 for 512, 12 for 4096, and 6 below for 64-byte mini
  // sectors.
  Put16(h + 30, major_ == 4 ? 12 : 9);
  Put16(h + 32, 6);
  Put32(h + 40, major_ == 4 ? uint32_t(directory.size() / sectorSize_) : 0);
  Put32(h + 44, fatCount);
  Put32(h + 48, file.directoryStart);
  Put32(h + 56, 4096);
  Put32(h + 60, file.miniFatStart);
  Put32(h + 64, uint32_t(Entries32(miniFat_, sectorSize_).size() / sectorSize_));
  Put32(h + 68, difatCount ? firstDifat : kEnd);
  Put32(h + 72, difatCount);
  for (uint32_t i = 0; i < 109; ++i) Put32(h + 76 + 4 * i, i < fatCount ? firstFat + i : kNone);
  // This order must match the numbers given out above: data, then FAT, then DIFAT sectors.
  file.bytes.insert(file.bytes.end(), data_.begin(), data_.end());
  file.bytes.insert(file.bytes.end(), fatBytes.begin(), fatBytes.end());
  ByteVector difatBytes = Entries32(difat, sectorSize_);
  file.bytes.insert(file.bytes.end(), difatBytes.begin(), difatBytes.end());
  return file;
}

// Takes the middle of each range as the subtree's top: for {1, 2, 3}, 2 becomes the parent's child
// with 1 left and 3 right. Empty ranges leave their link unchanged.
void LinkBalanced(std::vector<EntryPlan>& entries, const std::vector<uint32_t>& ordered,
                  uint32_t parent) {
  struct Range {
    std::size_t first, end;
    uint32_t* link;
  };
  // The links point into entries, so the vector must not grow during the loop.
  std::vector<Range> pending{{0, ordered.size(), &entries[parent].child}};
  while (!pending.empty()) {
    Range r = pending.back();
    pending.pop_back();
    if (r.first == r.end) continue;
    const std::size_t middle = (r.first + r.end) / 2;
    *r.link = ordered[middle];
    EntryPlan& node = entries[ordered[middle]];
    pending.push_back({r.first, middle, &node.left});
    pending.push_back({middle + 1, r.end, &node.right});
  }
}

}  // namespace storage_test
