// The process-wide registry of string tables, one per module.
#pragma once

#include "platform/kernel.h"

#include <string>

namespace obcore {

// The text of string `id` in the table registered for `module`; false when the module
// has no table or the table has no such id.
bool LookupString(HMODULE module, UINT id, std::u16string& text);

}  // namespace obcore
