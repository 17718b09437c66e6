/*
 * Finds which directory entries belong to the tree and decodes them one at a time. WalkDirectory
 * reads only types and links and yields indices with their parents; DecodeEntry turns an index
 * into a checked entry. DecodeEntry needs an index inside the directory, which the indices from
 * the walk are.
 */
#include "storage/directory_entries.h"

#include "platform/storage.h"
#include "storage/cfb_format.h"

namespace platform::storage {

HRESULT DecodeEntry(const std::vector<uint8_t>& directory, uint32_t index, uint16_t majorVersion,
                    DirectoryEntry* entry) {
  namespace f = entry_field;
  const uint8_t* p = directory.data() + std::size_t(index) * kEntrySize;
  const uint16_t nameBytes = LoadU16(p + f::kNameLength);
  // The smallest length, 4, is one character and the terminator. A length of 22 gives 10
  // characters, with the terminator expected at byte 20.
  if (nameBytes < 4 || nameBytes > kNameBytes || nameBytes % 2 != 0) return STG_E_DOCFILECORRUPT;
  const std::size_t length = nameBytes / 2 - 1;
  if (LoadU16(p + f::kName + 2 * length) != 0) return STG_E_DOCFILECORRUPT;
  entry->name.resize(length);
  for (std::size_t i = 0; i < length; ++i) {
    entry->name[i] = char16_t(LoadU16(p + f::kName + 2 * i));
    if (entry->name[i] == 0) return STG_E_DOCFILECORRUPT;
  }
  entry->type = p[f::kType];
  entry->left = LoadU32(p + f::kLeft);
  entry->right = LoadU32(p + f::kRight);
  entry->child = LoadU32(p + f::kChild);
  entry->clsid = LoadGuid(p + f::kClsid);
  entry->stateBits = LoadU32(p + f::kStateBits);
  entry->created = LoadU64(p + f::kCreationTime);
  entry->modified = LoadU64(p + f::kModifiedTime);
  entry->startSector = LoadU32(p + f::kStartSector);
  entry->size = majorVersion == 3 ? LoadU32(p + f::kSize) : LoadU64(p + f::kSize);
  return S_OK;
}

HRESULT WalkDirectory(const std::vector<uint8_t>& directory, std::vector<PlacedEntry>* placed) {
  namespace f = entry_field;
  const std::size_t count = directory.size() / kEntrySize;
  // The count is tested first because an empty directory has no type byte to read.
  if (count == 0 || directory[f::kType] != kEntryRoot) return STG_E_DOCFILECORRUPT;
  auto field = [&](std::size_t index, std::size_t offset) {
    return LoadU32(directory.data() + index * kEntrySize + offset);
  };

  struct Pending {
    uint32_t index;
    uint32_t parent;
    uint32_t nesting;  // 1 for the root's children
  };
  std::vector<bool> reached(count, false);
  // With the root marked from the start, a link back to entry 0 fails like any other repeat.
  reached[0] = true;
  std::vector<Pending> pending;
  if (field(0, f::kChild) != kNoStream) pending.push_back({field(0, f::kChild), 0, 1});
  while (!pending.empty()) {
    const Pending at = pending.back();
    pending.pop_back();
    // The range test must come first, as it guards the lookup in `reached`.
    if (at.index >= count || reached[at.index]) return STG_E_DOCFILECORRUPT;
    reached[at.index] = true;
    const uint8_t type = directory[std::size_t(at.index) * kEntrySize + f::kType];
    if (type != kEntryStorage && type != kEntryStream) return STG_E_DOCFILECORRUPT;
    // Recorded before its children are even queued, so a parent precedes them in the list;
    // BuildTree relies on this to find the parent element.
    placed->push_back({at.index, at.parent});
    // Siblings keep this entry's parent and nesting, whereas the child below takes this entry as
    // parent and goes one level deeper.
    for (std::size_t link : {f::kLeft, f::kRight}) {
      const uint32_t sibling = field(at.index, link);
      if (sibling != kNoStream) pending.push_back({sibling, at.parent, at.nesting});
    }
    const uint32_t child = field(at.index, f::kChild);
    if (child == kNoStream) continue;
    // A storage at the deepest allowed level may exist, but it must be empty.
    if (type == kEntryStream || at.nesting >= kStorageMaxNesting) return STG_E_DOCFILECORRUPT;
    pending.push_back({child, at.index, at.nesting + 1});
  }
  return S_OK;
}

}  // namespace platform::storage
