// Directory entries read from a file: one 128-byte entry decoded and checked, and the walk
// over the tree of entries from the root. The walk keeps its own stack, so neither a deep
// tree nor a long list of siblings can exhaust the call stack; it visits each entry at most
// once, so a cycle, an entry pointing at itself or two parents sharing a child is damage.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::storage {

struct DirectoryEntry {
  std::u16string name;
  uint8_t type = 0;
  uint32_t left = 0;
  uint32_t right = 0;
  uint32_t child = 0;
  CLSID clsid{};
  uint32_t stateBits = 0;
  uint64_t created = 0;
  uint64_t modified = 0;
  uint32_t startSector = 0;
  uint64_t size = 0;  // version 3: the low 32 bits (older writers left the high half unset)
};

// Decodes entry `index` of `directory`. A name length that is odd, zero, over 64 bytes or
// without its terminator: STG_E_DOCFILECORRUPT.
HRESULT DecodeEntry(const std::vector<uint8_t>& directory, uint32_t index, uint16_t majorVersion,
                    DirectoryEntry* entry);

// An entry reached from the root and the storage it belongs to.
struct PlacedEntry {
  uint32_t index;
  uint32_t parent;
};

// Walks the sibling trees from the root entry (entry 0, which must be the root). Storages
// come before their children. A link outside the directory, to the root, to a free entry, or
// to an entry already reached; a stream with children; storages nested deeper than
// kStorageMaxNesting: STG_E_DOCFILECORRUPT.
HRESULT WalkDirectory(const std::vector<uint8_t>& directory, std::vector<PlacedEntry>* placed);

}  // namespace platform::storage
