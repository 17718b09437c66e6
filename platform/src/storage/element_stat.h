// STATSTG records: what Stat and the element enumerator report about an element.
#pragma once

#include "platform/storage.h"
#include "storage/storage_document.h"

#include <string>

namespace platform::storage {

struct ElementStat {
  std::u16string name;
  DWORD type = STGTY_STREAM;
  uint64_t size = 0;
  CLSID clsid = GUID_NULL;
  DWORD stateBits = 0;
  FILETIME created{};
  FILETIME modified{};
  DWORD mode = 0;
};

ElementStat StatOf(const Element& element);

// Fills `out`; the name is CoTaskMemAlloc'ed unless flags say STATFLAG_NONAME. Flags other
// than STATFLAG_DEFAULT and STATFLAG_NONAME: STG_E_INVALIDFLAG.
HRESULT FillStat(const ElementStat& stat, DWORD flags, STATSTG* out);

}  // namespace platform::storage
