// Reading REG_SZ values, shared by CRegKey and the class lookup.
#pragma once

#include "platform/registry.h"

#include <string>

namespace obcore {

// The REG_SZ value `name` (null: the default value) of an open key, without its
// terminating NUL. ERROR_FILE_NOT_FOUND when missing, ERROR_INVALID_PARAMETER when it
// is not REG_SZ or implausibly large.
LONG QueryString(HKEY key, LPCWSTR name, std::u16string& text);

}  // namespace obcore
