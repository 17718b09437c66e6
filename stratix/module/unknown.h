// The object base of every class of the library: identity and reference count through
// an internal (non-delegating) unknown, aggregation through an outer unknown, the module
// object count, and the IClassID / ISupportErrorInfo tear-offs.
//
// A class derives from Unknown and then from its interfaces, in its declared order:
//
//   class Camera final : public Unknown, public ICamera3, public IPersistStream, ... {
//    public:
//     explicit Camera(IUnknown* outer) : Unknown(outer) {}
//     STRATIX_DELEGATE_IUNKNOWN
//     const OLECHAR* GetClassName() override { return u"Camera"; }
//     HRESULT GetClassID(CLSID* clsid) override;   // also serves IPersist::GetClassID
//    protected:
//     IUnknown* FindInterface(REFIID iid) override;  // own interfaces, or null
//   };
#pragma once

#include "platform/com.h"
#include "stratix/interfaces/module.h"

#include <atomic>
#include <cstdint>

namespace stratix {

// Operations of the internal unknown, in slot order.
struct IZEPHRAInternalUnknown {
  virtual HRESULT InternalQueryInterface(REFIID iid, void** out) = 0;
  virtual ULONG InternalAddRef() = 0;
  virtual ULONG InternalRelease() = 0;
  virtual const OLECHAR* GetClassName() = 0;
  virtual ~IZEPHRAInternalUnknown() = default;
  virtual HRESULT GetClassID(CLSID* clsid) = 0;
  virtual void OnFinalRelease() = 0;
};

class UnknownErrorBase {
 public:
  virtual intptr_t SupportsErrorInfo() { return 0; }
  virtual intptr_t ReservedErrorOperation() { return 0; }

 protected:
  ~UnknownErrorBase() = default;
};

// Module object count: +1 per live object and per LockServer(TRUE).
LONG ModuleObjectCount();
void ModuleLock();
void ModuleUnlock();

class Unknown : public IZEPHRAInternalUnknown, public UnknownErrorBase {
 public:
  // outer: the aggregating object's IUnknown, or null when not aggregated.
  explicit Unknown(IUnknown* outer);
  ~Unknown() override;
  Unknown(const Unknown&) = delete;
  Unknown& operator=(const Unknown&) = delete;

  HRESULT InternalQueryInterface(REFIID iid, void** out) override;
  ULONG InternalAddRef() override { return ++refs_; }
  ULONG InternalRelease() override;
  const OLECHAR* GetClassName() override { return u"Unknown"; }
  void OnFinalRelease() override {}

  // The unknown that the object's interfaces delegate to: the outer unknown when
  // aggregated, otherwise the object's own internal unknown.
  IUnknown* OuterUnknown() const { return outer_; }
  // The internal unknown as an IUnknown (what an aggregator holds; what IID_IUnknown
  // answers when not aggregated).
  IUnknown* InnerUnknown() { return &inner_; }
  // Aggregated: every query goes to the outer unknown, which decides what it answers.
  bool Aggregated() const { return outer_ != &inner_; }
  ULONG RefCount() const { return refs_.load(); }

  // The object behind an internal unknown handed out by InnerUnknown().
  static Unknown* FromInner(IUnknown* inner);

  // What the IUnknown operations of every interface do (STRATIX_DELEGATE_IUNKNOWN): the
  // outer unknown's when aggregated; otherwise the internal unknown's, called directly
  // rather than through the inner unknown's table.
  HRESULT DelegateQueryInterface(REFIID iid, void** out) {
    return outer_ == &inner_ ? Unknown::InternalQueryInterface(iid, out)
                             : outer_->QueryInterface(iid, out);
  }
  ULONG DelegateAddRef() { return outer_ == &inner_ ? Unknown::InternalAddRef() : outer_->AddRef(); }
  ULONG DelegateRelease() {
    return outer_ == &inner_ ? Unknown::InternalRelease() : outer_->Release();
  }

 protected:
  // The class's own interface for iid (in declared order), or null.
  virtual IUnknown* FindInterface(REFIID iid) = 0;

 private:
  // Forwards IUnknown to the Internal* operations of its owner.
  struct Inner final : IUnknown {
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    Unknown* owner();

    Unknown* owner_ = nullptr;  // set by the Unknown constructor
  };

  Inner inner_;
  IUnknown* outer_;
  std::atomic<ULONG> refs_{1};
};

}  // namespace stratix

// Routes IUnknown of every interface of a class through the object's outer unknown.
#define STRATIX_DELEGATE_IUNKNOWN                                          \
  HRESULT QueryInterface(REFIID iid, void** out) override {                \
    return ::stratix::Unknown::DelegateQueryInterface(iid, out);           \
  }                                                                        \
  ULONG AddRef() override { return ::stratix::Unknown::DelegateAddRef(); } \
  ULONG Release() override { return ::stratix::Unknown::DelegateRelease(); }
