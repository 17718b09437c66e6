// The module's one instance of its object map and of its loaded-module state.
#include "library/library.h"
#include "module/module.h"

namespace stratix {

namespace {

// Load order: module constants (constant-initialised), the object map with its factories
// and lock, then the attach step. Unload runs in reverse. Both live in this one
// translation unit so that the order is the order of definition.
ObjectMap objectMap(ModuleClassEntries());
LoadedModule loadedModule(reinterpret_cast<const void*>(&ModuleHandle));

}  // namespace

HMODULE ModuleHandle() { return loadedModule.handle(); }
HMODULE ResourceModule() { return loadedModule.resources(); }
ObjectMap& ModuleObjectMap() { return objectMap; }

}  // namespace stratix
