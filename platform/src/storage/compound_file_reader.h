// Reads a compound file whole into an element tree: the header, FAT, directory, mini FAT and
// every stream's chain are checked before the tree is handed out. Stream bytes stay in the
// file and are read when asked for.
#pragma once

#include "storage/file_io.h"
#include "storage/storage_document.h"

namespace platform::storage {

// Fills `root` (its class, state bits and children) from the open file of `fileSize` bytes.
// Errors as documented in platform/storage.h: STG_E_FILEALREADYEXISTS, STG_E_INVALIDHEADER,
// STG_E_DOCFILECORRUPT, STG_E_READFAULT.
HRESULT ReadCompoundFile(UniqueFd fd, uint64_t fileSize, Element* root);

}  // namespace platform::storage
