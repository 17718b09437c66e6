// The module's string table, announced to the framework when the module is loaded.
#pragma once

#include "obcore/obcore.h"

#include <span>

namespace stratix {

std::span<const ObStringTableEntry> StringTable();

}  // namespace stratix
