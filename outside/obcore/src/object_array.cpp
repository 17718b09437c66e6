// ObjectArray: an ordered list of object references (null entries are refused, so
// every item handed out is an object).
#include "classes.h"
#include "com_object.h"

#include <vector>

namespace obcore {
namespace {

class ObjectArray final : public ComObject<IObjectArray> {
 public:
  HRESULT GetCount(LONG* count) override {
    if (!count) return E_POINTER;
    *count = LONG(items_.size());
    return S_OK;
  }
  HRESULT GetItem(LONG index, IUnknown** item) override {
    if (!item) return E_POINTER;
    *item = nullptr;
    // *item is already null here, so a refused index never leaves a stale pointer with the caller.
    if (!Valid(index)) return E_INVALIDARG;
    return items_[std::size_t(index)].copy_to(item);
  }
  HRESULT Add(IUnknown* item) override {
    if (!item) return E_INVALIDARG;
    if (items_.size() >= std::size_t(INT32_MAX)) return E_OUTOFMEMORY;
    try {
      // There is no check for duplicates: an object added twice takes two entries, and each is
      // removed separately.
      items_.emplace_back(item);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }
  HRESULT Remove(LONG index) override {
    if (!Valid(index)) return E_INVALIDARG;
    // Later entries move down by one: removing index 1 from A, B, C leaves C at index 1. A caller
    // removing several entries by index should go from the highest down.
    items_.erase(items_.begin() + index);
    return S_OK;
  }
  HRESULT RemoveAll() override {
    items_.clear();
    return S_OK;
  }

 private:
  // Guards both GetItem and Remove, since indexing or erasing outside the vector is undefined
  // behaviour.
  bool Valid(LONG index) const { return index >= 0 && std::size_t(index) < items_.size(); }

  std::vector<ComPtr<IUnknown>> items_;
};

}  // namespace

HRESULT CreateObjectArray(REFIID iid, void** out) { return CreateObject<ObjectArray>(iid, out); }

}  // namespace obcore
