// Core interfaces of the component model and the ComPtr smart pointer.
// Standard interfaces keep their well-known identifiers.
#pragma once

#include "platform/types.h"

#include <utility>

PLATFORM_DECLARE_IID(IUnknown, "00000000-0000-0000-C000-000000000046")

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
};

PLATFORM_INTERFACE(IClassFactory, IUnknown, "00000001-0000-0000-C000-000000000046") {
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;
};

PLATFORM_INTERFACE(IPersist, IUnknown, "0000010C-0000-0000-C000-000000000046") {
  virtual HRESULT GetClassID(CLSID* clsid) = 0;
};

// Stream seek origins, STATSTG flags and stream types.
inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;
inline constexpr DWORD STATFLAG_DEFAULT = 0;
inline constexpr DWORD STATFLAG_NONAME = 1;
inline constexpr DWORD STGTY_STORAGE = 1;
inline constexpr DWORD STGTY_STREAM = 2;
inline constexpr DWORD STGTY_ROOT = 5;
inline constexpr DWORD STGC_DEFAULT = 0;

struct STATSTG {
  LPOLESTR pwcsName;  // CoTaskMemAlloc'ed, freed by the caller
  DWORD type;
  ULARGE_INTEGER cbSize;
  FILETIME mtime;
  FILETIME ctime;
  FILETIME atime;
  DWORD grfMode;
  DWORD grfLocksSupported;
  CLSID clsid;
  DWORD grfStateBits;
  DWORD reserved;
};

PLATFORM_INTERFACE(ISequentialStream, IUnknown, "0C733A30-2A1C-11CE-ADE5-00AA0044773D") {
  virtual HRESULT Read(void* buffer, ULONG size, ULONG* read) = 0;
  virtual HRESULT Write(const void* buffer, ULONG size, ULONG* written) = 0;
};

PLATFORM_INTERFACE(IStream, ISequentialStream, "0000000C-0000-0000-C000-000000000046") {
  virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) = 0;
  virtual HRESULT SetSize(ULARGE_INTEGER newSize) = 0;
  virtual HRESULT CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                         ULARGE_INTEGER* written) = 0;
  virtual HRESULT Commit(DWORD flags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lockType) = 0;
  virtual HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lockType) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;
  virtual HRESULT Clone(IStream** copy) = 0;
};

PLATFORM_INTERFACE(IPersistStream, IPersist, "00000109-0000-0000-C000-000000000046") {
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(IStream* stream) = 0;
  virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;
  virtual HRESULT GetSizeMax(ULARGE_INTEGER* size) = 0;
};

PLATFORM_INTERFACE(ISupportErrorInfo, IUnknown, "DF0B3D60-548F-101B-8E65-08002B2BD119") {
  virtual HRESULT InterfaceSupportsErrorInfo(REFIID iid) = 0;
};

// IDispatch is only carried in VARIANTs (VT_DISPATCH); nothing here invokes it.
PLATFORM_INTERFACE(IDispatch, IUnknown, "00020400-0000-0000-C000-000000000046") {
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID lcid, void** info) = 0;
  virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                LONG* ids) = 0;
  virtual HRESULT Invoke(LONG id, REFIID iid, LCID lcid, WORD flags, void* params,
                         void* result, void* exception, UINT* argError) = 0;
};

// Component categories.
struct CATEGORYINFO {
  CATID catid;
  LCID lcid;
  OLECHAR szDescription[128];
};

PLATFORM_INTERFACE(ICatRegister, IUnknown, "0002E012-0000-0000-C000-000000000046") {
  virtual HRESULT RegisterCategories(ULONG count, CATEGORYINFO* infos) = 0;
  virtual HRESULT UnRegisterCategories(ULONG count, CATID* catids) = 0;
  virtual HRESULT RegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID* catids) = 0;
  virtual HRESULT UnRegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID* catids) = 0;
  virtual HRESULT RegisterClassReqCategories(REFCLSID clsid, ULONG count, CATID* catids) = 0;
  virtual HRESULT UnRegisterClassReqCategories(REFCLSID clsid, ULONG count, CATID* catids) = 0;
};

PLATFORM_DECLARE_CLSID(StdComponentCategoriesMgr, "0002E005-0000-0000-C000-000000000046")
inline constexpr CATID CATID_Programmable = make_guid("40FC6ED5-2438-11CF-A3DB-080036F12502");

// Class contexts; the library always asks for 23 (INPROC_SERVER | INPROC_HANDLER |
// LOCAL_SERVER | REMOTE_SERVER).
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_ALL = 23;

// ---------------------------------------------------------------------------
// ComPtr: owns one reference. Every interface reference in the code sits in one.
template <class T>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ComPtr(std::nullptr_t) noexcept {}
  // Takes a new reference on p.
  explicit ComPtr(T* p) noexcept : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& o) noexcept : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ~ComPtr() { reset(); }

  ComPtr& operator=(const ComPtr& o) noexcept {
    ComPtr(o).swap(*this);
    return *this;
  }
  ComPtr& operator=(ComPtr&& o) noexcept {
    ComPtr(std::move(o)).swap(*this);
    return *this;
  }
  ComPtr& operator=(std::nullptr_t) noexcept {
    reset();
    return *this;
  }

  // Adopts p without taking a reference (p already carries one for us).
  static ComPtr adopt(T* p) noexcept {
    ComPtr c;
    c.p_ = p;
    return c;
  }

  void reset() noexcept {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  // Hands the reference to the caller.
  [[nodiscard]] T* detach() noexcept { return std::exchange(p_, nullptr); }
  // For out-arguments: releases what is held and returns the slot.
  T** put() noexcept {
    reset();
    return &p_;
  }
  void** put_void() noexcept { return reinterpret_cast<void**>(put()); }
  void swap(ComPtr& o) noexcept { std::swap(p_, o.p_); }

  // QueryInterface for U; empty when the object does not answer it.
  template <class U>
  ComPtr<U> query() const noexcept {
    ComPtr<U> r;
    if (p_) p_->QueryInterface(iid_of<U>(), r.put_void());
    return r;
  }
  template <class U>
  HRESULT query_to(U** out) const noexcept {
    if (!out) return E_POINTER;
    *out = nullptr;
    return p_ ? p_->QueryInterface(iid_of<U>(), reinterpret_cast<void**>(out)) : E_NOINTERFACE;
  }
  // Copies the reference into an out-argument (with AddRef).
  HRESULT copy_to(T** out) const noexcept {
    if (!out) return E_POINTER;
    *out = p_;
    if (p_) p_->AddRef();
    return S_OK;
  }

  friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.p_ == b.p_; }
  friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

 private:
  T* p_ = nullptr;
};

// Queries any interface pointer for U.
template <class U, class T>
ComPtr<U> com_query(T* p) noexcept {
  ComPtr<U> r;
  if (p) p->QueryInterface(iid_of<U>(), r.put_void());
  return r;
}

// True when a and b are the same object (compared by their IUnknown).
inline bool com_same_object(IUnknown* a, IUnknown* b) noexcept {
  if (!a || !b) return a == b;
  ComPtr<IUnknown> ua = com_query<IUnknown>(a);
  ComPtr<IUnknown> ub = com_query<IUnknown>(b);
  return ua.get() == ub.get();
}
