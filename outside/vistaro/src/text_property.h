// A text property of a host object (a layer's name, a viewer's caption) as its interface
// reads and writes it: BSTR out, BSTR in.
#pragma once

#include "obcore/obcore.h"
#include "platform/bstr.h"

#include <new>
#include <string_view>

namespace vistaro {

// A new BSTR copy of text into *out; E_POINTER for no out, E_OUTOFMEMORY when the copy
// cannot be made.
inline HRESULT GetTextProperty(const String& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = text.MakeBSTR();
  return *out ? S_OK : E_OUTOFMEMORY;
}

// text becomes value, all of its length (a null BSTR is the empty text); E_OUTOFMEMORY
// leaves text as it was.
inline HRESULT SetTextProperty(String& text, BSTR value) {
  try {
    text = String(std::u16string_view(value ? value : u"", SysStringLen(value)));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

}  // namespace vistaro
