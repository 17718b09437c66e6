// Writes a root storage's streams as a version 3 compound file (512-byte sectors).
#pragma once

#include "storage/storage_document.h"

namespace platform::storage {

// Writes the whole file to `fd` from its current position. The root holds streams only.
// STG_E_MEDIUMFULL and STG_E_WRITEFAULT as the file system reports them.
HRESULT WriteCompoundFile(int fd, const Element& root);

}  // namespace platform::storage
