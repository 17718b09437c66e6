// The library's DllGetClassObject, for test programs that load libstratix.so beside other
// components: the generic animation component, the viewer core and the host's classes
// export a DllGetClassObject too, so a plain reference could bind to any of them. The
// library's is looked up in the module that holds DllCanUnloadNow, which only it exports.
#pragma once

#include "platform/kernel.h"

extern "C" HRESULT DllCanUnloadNow();  // libstratix.so

namespace test_support {

inline HRESULT LibraryGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  using Entry = HRESULT (*)(REFCLSID, REFIID, void**);
  static const Entry entry = reinterpret_cast<Entry>(GetProcAddress(
      GetModuleHandleFromAddress(reinterpret_cast<const void*>(&DllCanUnloadNow)),
      "DllGetClassObject"));
  return entry ? entry(clsid, iid, out) : CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace test_support
