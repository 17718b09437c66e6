// The composition root: the library's one object map of every class, and the loaded
// module. Nothing below this folder includes it.
#pragma once

#include "module/object_map.h"

namespace stratix {

// The module's classes (library/class_map.cpp).
ObjectMap& ModuleObjectMap();
// The entries of the module's object map, ended by ObjectMapEnd().
ObjectMapEntry* ModuleClassEntries();

}  // namespace stratix
