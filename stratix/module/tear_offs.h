// Tear-off objects of the object base: made on request for one QueryInterface, each
// holding one internal reference on its owner until its own count reaches 0.
#pragma once

#include "module/unknown.h"

namespace stratix {

// Common part of a tear-off: QueryInterface goes to the owner's internal unknown, the
// counts are the tear-off's own, and the last Release hands back the owner's reference.
template <class I>
class TearOff : public I {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    return owner_->InternalQueryInterface(iid, out);
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) {
      owner_->InternalRelease();
      delete this;
    }
    return left;
  }

 protected:
  // The caller has already taken the internal reference that this tear-off keeps.
  explicit TearOff(Unknown* owner) : owner_(owner) {}
  virtual ~TearOff() = default;
  Unknown* owner() const { return owner_; }

 private:
  Unknown* owner_;
  std::atomic<ULONG> refs_{1};
};

// ISupportErrorInfo: every interface is said to support error information.
class ErrorInfoImpl final : public TearOff<ISupportErrorInfo> {
 public:
  explicit ErrorInfoImpl(Unknown* owner) : TearOff(owner) {}
  HRESULT InterfaceSupportsErrorInfo(REFIID iid) override;
};

// IClassID: the owner's class identifier and the ProgID registered for it.
class ClassIDImpl final : public TearOff<IClassID> {
 public:
  explicit ClassIDImpl(Unknown* owner) : TearOff(owner) {}
  HRESULT GetCLSID(CLSID* clsid) override;
  HRESULT GetProgID(BSTR* progId) override;
};

}  // namespace stratix
