// LongArray: an ordered list of 32-bit integers.
#include "classes.h"
#include "com_object.h"

#include <vector>

namespace obcore {
namespace {

class LongArray final : public ComObject<ILongArray> {
 public:
  HRESULT GetCount(LONG* count) override {
    if (!count) return E_POINTER;
    *count = LONG(values_.size());
    return S_OK;
  }
  HRESULT GetElement(LONG index, LONG* value) override {
    if (!value) return E_POINTER;
    // Valid indexes run from 0 to size - 1, so an empty list refuses every index; *value is left
    // untouched on refusal.
    if (index < 0 || std::size_t(index) >= values_.size()) return E_INVALIDARG;
    *value = values_[std::size_t(index)];
    return S_OK;
  }
  HRESULT Add(LONG value) override {
    // Capping the size at INT32_MAX keeps the LONG cast in GetCount exact and each element
    // reachable through a LONG index.
    if (values_.size() >= std::size_t(INT32_MAX)) return E_OUTOFMEMORY;
    try {
      // A failed growth leaves the earlier values as they were.
      values_.push_back(value);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }
  HRESULT RemoveAll() override {
    values_.clear();
    return S_OK;
  }

 private:
  std::vector<LONG> values_;
};

}  // namespace

HRESULT CreateLongArray(REFIID iid, void** out) { return CreateObject<LongArray>(iid, out); }

}  // namespace obcore
