// The loaded module: its handle, the module that holds its localized resources, its
// string table and its object map. Set up when the module is loaded, torn down in
// reverse order when it is unloaded.
#pragma once

#include "stratix/host/obcore.h"
#include "stratix/module/object_map.h"

namespace stratix {

// The module (shared library, or the program a static build is linked into).
HMODULE ModuleHandle();
// Where localized strings come from: a language module beside the library, or the
// library itself when there is none.
HMODULE ResourceModule();
// String id of the resource module's string table; empty when the id is unknown.
String LoadResourceString(UINT id);

// The module's classes (stratix/module/class_map.cpp).
ObjectMap& ModuleObjectMap();
// The entries of the module's object map, ended by ObjectMapEnd().
ObjectMapEntry* ModuleClassEntries();

}  // namespace stratix
