/*
 * Ties string table registration and the choice of resource module to one object's lifetime, and
 * loads text from that choice.
 */
#include "module/module.h"

#include "resources/string_table.h"

namespace stratix {

LoadedModule::LoadedModule(const void* addressInModule) {
  handle_ = GetModuleHandleFromAddress(addressInModule);
  DisableThreadLibraryCalls(handle_);
  const std::span<const ObStringTableEntry> strings = StringTable();
  ObRegisterStringTable(handle_, strings.data(), strings.size());
  HMODULE localized = ZEPHRALocale::LoadLocalizedRes(handle_);
  resources_ = localized ? localized : handle_;
}

LoadedModule::~LoadedModule() {
  // With no language module resources_ equals handle_, which the constructor only looked up, so it
  // is not freed.
  if (resources_ && resources_ != handle_) FreeLibrary(resources_);
  ObUnregisterStringTable(handle_);
}

String LoadResourceString(UINT id) {
  String text;
  text.LoadStringW(id, ResourceModule());
  return text;
}

}  // namespace stratix
