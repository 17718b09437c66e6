/*
 * Copies an element's properties into a record of its own and turns such records into STATSTG.
 * FillStat works from the copy alone, so it needs no access to the element. StatOf leaves mode at
 * its default of 0.
 */
#include "storage/element_stat.h"

#include "platform/kernel.h"

#include <cstring>

namespace platform::storage {

ElementStat StatOf(const Element& element) {
  ElementStat stat;
  stat.name = element.name;
  stat.type = element.type;
  stat.size = element.data ? element.data->Size() : 0;
  stat.clsid = element.clsid;
  stat.stateBits = element.stateBits;
  stat.created = element.created;
  stat.modified = element.modified;
  return stat;
}

HRESULT FillStat(const ElementStat& stat, DWORD flags, STATSTG* out) {
  if (!out) return STG_E_INVALIDPOINTER;
  if (flags != STATFLAG_DEFAULT && flags != STATFLAG_NONAME) return STG_E_INVALIDFLAG;
  // Built locally and copied out last, so a failure leaves the caller's record untouched.
  STATSTG s{};
  if (flags == STATFLAG_DEFAULT) {
    // Includes the terminator: "ab" takes 3 * 2 = 6 bytes.
    const std::size_t bytes = (stat.name.size() + 1) * sizeof(OLECHAR);
    s.pwcsName = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!s.pwcsName) return STG_E_INSUFFICIENTMEMORY;
    std::memcpy(s.pwcsName, stat.name.c_str(), bytes);
  }
  s.type = stat.type;
  s.cbSize.QuadPart = stat.size;
  s.mtime = stat.modified;
  s.ctime = stat.created;
  s.grfMode = stat.mode;
  s.clsid = stat.clsid;
  s.grfStateBits = stat.stateBits;
  *out = s;
  return S_OK;
}

}  // namespace platform::storage
