// Paths arrive as UTF-16 and go to the file system as UTF-8.
#pragma once

#include "platform/types.h"

#include <string>

namespace platform::storage {

// The UTF-8 form of a NUL-terminated UTF-16 path. Null, empty, or not valid UTF-16 (an
// unpaired surrogate): STG_E_INVALIDNAME. Unlike general text conversion nothing is replaced:
// a path that cannot be converted exactly names no file.
HRESULT PathToFileSystem(const OLECHAR* path, std::string* out);

}  // namespace platform::storage
