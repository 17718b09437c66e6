/*
 * Hands out a storage's children as STATSTG records, reading a constant list through an index.
 * Next and Skip move the index forward, Reset returns it to zero. Clone shares the list but copies
 * the index, so each enumerator then advances on its own.
 */
#include "storage/element_enum.h"

#include "platform/com_object.h"
#include "platform/kernel.h"
#include "storage/guarded_call.h"

namespace platform::storage {
namespace {

class ElementEnum final : public platform::ComObject<IEnumSTATSTG> {
 public:
  ElementEnum(std::shared_ptr<const std::vector<ElementStat>> elements, std::size_t next)
      : elements_(std::move(elements)), next_(next) {}

  HRESULT Next(ULONG count, STATSTG* out, ULONG* fetched) override {
    return GuardedCall([&] {
      if (fetched) *fetched = 0;
      if (!out) return STG_E_INVALIDPOINTER;
      // Without fetched the caller can't learn how many records were filled, so that is accepted
      // for a single one only.
      if (!fetched && count != 1) return STG_E_INVALIDPARAMETER;
      ULONG done = 0;
      while (done < count && next_ < elements_->size()) {
        HRESULT hr = FillStat((*elements_)[next_], STATFLAG_DEFAULT, &out[done]);
        if (FAILED(hr)) {
          // The caller is told that nothing was fetched, so the names already allocated are freed
          // here.
          for (ULONG i = 0; i < done; ++i) CoTaskMemFree(out[i].pwcsName);
          return hr;
        }
        ++done;
        ++next_;
      }
      if (fetched) *fetched = done;
      return done == count ? S_OK : S_FALSE;
    });
  }

  HRESULT Skip(ULONG count) override {
    // next_ never passes the list's size, so this can't wrap. Skip(5) with 3 left stops at the end
    // and returns S_FALSE.
    const std::size_t left = elements_->size() - next_;
    next_ += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
  }

  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }

  HRESULT Clone(IEnumSTATSTG** copy) override {
    return GuardedCall([&] {
      if (!copy) return STG_E_INVALIDPOINTER;
      *copy = nullptr;
      *copy = new ElementEnum(elements_, next_);
      return S_OK;
    });
  }

 private:
  std::shared_ptr<const std::vector<ElementStat>> elements_;
  std::size_t next_;
};

}  // namespace

HRESULT CreateElementEnum(std::shared_ptr<const std::vector<ElementStat>> elements,
                          IEnumSTATSTG** out) {
  *out = new ElementEnum(std::move(elements), 0);
  return S_OK;
}

}  // namespace platform::storage
