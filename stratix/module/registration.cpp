/*
 * Turns an object map into the flat list the registration helper takes, then registers or removes
 * that list. Both directions use the same conversion, so one map gives both the same entries in
 * the same order.
 */
#include "module/registration.h"

#include "module/call_guard.h"

#include <vector>

namespace stratix {
namespace {

// The map's entries as the registration helper takes them.
std::vector<ObRegistrationEntry> RegistrationEntries(const ObjectMap& map) {
  std::vector<ObRegistrationEntry> entries;
  for (const ObjectMapEntry& entry : map) {
    // Ends the walk rather than skipping one entry: with names A, null, C only A is passed on.
    if (!entry.name) break;
    ObRegistrationEntry registration;
    registration.clsid = entry.clsid;
    registration.name = entry.name;
    registration.categories = entry.categories;
    registration.errorLookupClass = entry.errorLookupClass;
    registration.threadingModel = entry.threadingModel;
    registration.categoryEntry = entry.categoryEntry != 0;
    entries.push_back(registration);
  }
  return entries;
}

}  // namespace

HRESULT RegisterObjectMap(const ObjectMap& map, const ObServerInfo& server) {
  // The list is built inside the guarded call, so an allocation failure in push_back is thrown
  // within GuardCall.
  return GuardCall([&] { return ObRegisterServer(server, RegistrationEntries(map)); });
}

HRESULT UnregisterObjectMap(const ObjectMap& map, const ObServerInfo& server) {
  return GuardCall([&] { return ObUnregisterServer(server, RegistrationEntries(map)); });
}

}  // namespace stratix
