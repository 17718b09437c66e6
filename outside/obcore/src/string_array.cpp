// StringArray: an ordered list of texts, held as copies. A null BSTR is the empty text.
#include "classes.h"
#include "com_object.h"

#include "platform/bstr.h"

#include <string>
#include <vector>

namespace obcore {
namespace {

class StringArray final : public ComObject<IStringArray> {
 public:
  HRESULT GetCount(LONG* count) override {
    if (!count) return E_POINTER;
    *count = LONG(texts_.size());
    return S_OK;
  }
  HRESULT GetElement(LONG index, BSTR* text) override {
    if (!text) return E_POINTER;
    *text = nullptr;
    // *text is already null here, so a failed call leaves the caller nothing to free. The sign is
    // tested before the cast, which would make -1 a huge index.
    if (index < 0 || std::size_t(index) >= texts_.size()) return E_INVALIDARG;
    const std::u16string& held = texts_[std::size_t(index)];
    *text = SysAllocStringLen(held.data(), UINT(held.size()));
    // An empty text still gives a non-null BSTR, so null here means that the allocation failed.
    return *text ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT Add(BSTR text) override {
    // Keeps the size within what GetCount can return as a LONG.
    if (texts_.size() >= std::size_t(INT32_MAX)) return E_OUTOFMEMORY;
    try {
      // SysStringLen gives the stored length, so embedded NULs are kept.
      texts_.emplace_back(text ? std::u16string(text, SysStringLen(text)) : std::u16string());
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }
  HRESULT RemoveAll() override {
    texts_.clear();
    return S_OK;
  }

 private:
  std::vector<std::u16string> texts_;
};

}  // namespace

HRESULT CreateStringArray(REFIID iid, void** out) { return CreateObject<StringArray>(iid, out); }

}  // namespace obcore
