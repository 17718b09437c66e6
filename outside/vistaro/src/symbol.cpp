/*
 * Hands out a symbol's id and transparency state, which SetTransparency stores and the getters
 * copy out. A getter writes nothing unless all its pointers are given.
 */
#include "symbol.h"

namespace vistaro {

HRESULT Symbol::QueryInterface(REFIID iid, void** out) {
  // The base class lists IHostSymbol among its interfaces, so a symbol made without it is refused
  // here, before ComObject::QueryInterface can answer for it.
  if (iid == IID_IHostSymbol && !hostSymbol_) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return E_NOINTERFACE;
  }
  return ComObject::QueryInterface(iid, out);
}

HRESULT Symbol::GetId(LONG* id) {
  if (!id) return E_POINTER;
  *id = id_;
  return S_OK;
}

HRESULT Symbol::GetSymbolState(LONG* percent, VARIANT_BOOL* flag1, VARIANT_BOOL* flag2,
                               LONG* updates) {
  if (!percent || !flag1 || !flag2 || !updates) return E_POINTER;
  *percent = percent_;
  *flag1 = flag1_;
  *flag2 = flag2_;
  *updates = updates_;
  return S_OK;
}

HRESULT Symbol::GetTransparency(LONG* percent) {
  if (!percent) return E_POINTER;
  *percent = percent_;
  return S_OK;
}

void Symbol::SetTransparency(LONG percent, VARIANT_BOOL flag1, VARIANT_BOOL flag2) {
  percent_ = percent;
  flag1_ = flag1;
  flag2_ = flag2;
  ++updates_;
}

}  // namespace vistaro
