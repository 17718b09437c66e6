// Self-registration of an object map: every entry, class or component category, written
// or removed through the framework's registration helper (obcore/registration.h), in map
// order from the first entry up to the first whose class name is null, stopping at the
// first failure. One registry batch: one durable write for the whole map.
#pragma once

#include "module/object_map.h"
#include "obcore/registration.h"

namespace stratix {

// S_OK when every entry was registered (an empty map included); otherwise the first
// failure (SELFREG_E_CLASS, E_FAIL, a category manager's result), after which no further
// entry is handled.
HRESULT RegisterObjectMap(const ObjectMap& map, const ObServerInfo& server);
// The same for removal.
HRESULT UnregisterObjectMap(const ObjectMap& map, const ObServerInfo& server);

}  // namespace stratix
