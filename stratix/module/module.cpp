#include "stratix/module/module.h"

#include "stratix/resources/string_table.h"

namespace stratix {

namespace {

// What the process-attach step keeps: the module handle and the resource module.
class LoadedModule {
 public:
  LoadedModule() {
    handle_ = GetModuleHandleFromAddress(reinterpret_cast<const void*>(&ModuleHandle));
    DisableThreadLibraryCalls(handle_);
    const std::span<const ObStringTableEntry> strings = StringTable();
    ObRegisterStringTable(handle_, strings.data(), strings.size());
    HMODULE localized = ZEPHRALocale::LoadLocalizedRes(handle_);
    resources_ = localized ? localized : handle_;
  }
  ~LoadedModule() {
    if (resources_ && resources_ != handle_) FreeLibrary(resources_);
    ObUnregisterStringTable(handle_);
  }
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  HMODULE handle() const { return handle_; }
  HMODULE resources() const { return resources_; }

 private:
  HMODULE handle_ = nullptr;
  HMODULE resources_ = nullptr;
};

// Load order: module constants (constant-initialised), the object map with its factories
// and lock, then the attach step. Unload runs in reverse.
ObjectMap objectMap(ModuleClassEntries());
LoadedModule loadedModule;

}  // namespace

HMODULE ModuleHandle() { return loadedModule.handle(); }
HMODULE ResourceModule() { return loadedModule.resources(); }

String LoadResourceString(UINT id) {
  String text;
  text.LoadStringW(id, ResourceModule());
  return text;
}

ObjectMap& ModuleObjectMap() { return objectMap; }

}  // namespace stratix
