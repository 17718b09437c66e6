// The loaded module: its handle and the module that holds its localized resources. The
// composition root (library/) owns the one instance, set up when the module is loaded and
// torn down in reverse order when it is unloaded.
#pragma once

#include "obcore/obcore.h"

namespace stratix {

// The module (shared library, or the program a static build is linked into).
HMODULE ModuleHandle();
// Where localized strings come from: a language module beside the library, or the
// library itself when there is none.
HMODULE ResourceModule();
// String id of the resource module's string table; empty when the id is unknown.
String LoadResourceString(UINT id);

// The process-attach step: finds the module's handle from an address inside it, announces
// its string table and picks the resource module. The detach step runs in reverse.
class LoadedModule {
 public:
  explicit LoadedModule(const void* addressInModule);
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  HMODULE handle() const { return handle_; }
  HMODULE resources() const { return resources_; }

 private:
  HMODULE handle_ = nullptr;
  HMODULE resources_ = nullptr;
};

}  // namespace stratix
