// The error object and the calling thread's slot for it.
#include "platform/error_info.h"

#include "platform/bstr.h"
#include "platform/com_object.h"
#include "platform/text.h"

#include <mutex>
#include <new>
#include <string>

namespace {

using platform::ComObject;

// One object with two faces: ICreateErrorInfo fills it in and IErrorInfo reads it. The text
// properties all go through Read and Write, which hold the locking and the allocation handling.
class ErrorObject final : public ComObject<IErrorInfo, ICreateErrorInfo> {
 public:
  HRESULT GetGUID(GUID* guid) override {
    if (!guid) return E_POINTER;
    std::lock_guard lock(mutex_);
    *guid = guid_;
    return S_OK;
  }
  HRESULT GetSource(BSTR* source) override { return Read(source_, source); }
  HRESULT GetDescription(BSTR* description) override { return Read(description_, description); }
  HRESULT GetHelpFile(BSTR* helpFile) override { return Read(helpFile_, helpFile); }
  HRESULT GetHelpContext(DWORD* helpContext) override {
    if (!helpContext) return E_POINTER;
    std::lock_guard lock(mutex_);
    *helpContext = helpContext_;
    return S_OK;
  }

  HRESULT SetGUID(REFGUID guid) override {
    std::lock_guard lock(mutex_);
    guid_ = guid;
    return S_OK;
  }
  HRESULT SetSource(LPOLESTR source) override { return Write(source_, source); }
  HRESULT SetDescription(LPOLESTR description) override { return Write(description_, description); }
  HRESULT SetHelpFile(LPOLESTR helpFile) override { return Write(helpFile_, helpFile); }
  HRESULT SetHelpContext(DWORD helpContext) override {
    std::lock_guard lock(mutex_);
    helpContext_ = helpContext;
    return S_OK;
  }

 private:
  // Returns a new BSTR that the caller must free. The copy is made under the lock, so a concurrent
  // Write cannot change the field midway.
  HRESULT Read(const std::u16string& field, BSTR* out) {
    if (!out) return E_POINTER;
    std::lock_guard lock(mutex_);
    *out = nullptr;
    // Empty text is reported as a null BSTR with S_OK, so a field that was never set and one set
    // to an empty string look the same to the reader.
    if (field.empty()) return S_OK;
    *out = SysAllocStringLen(field.data(), static_cast<UINT>(field.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  // The new text is copied before the lock is taken, so running out of memory leaves the field as
  // it was. After the swap, copy holds the old text; the lock is declared later and so is released
  // first, and the old text is freed outside it.
  HRESULT Write(std::u16string& field, LPCOLESTR text) {
    try {
      // Null text has length 0 and is stored as an empty string.
      std::u16string copy(text ? text : u"", platform::WideLength(text));
      std::lock_guard lock(mutex_);
      field.swap(copy);
      return S_OK;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }

  // An error object may be handed to another thread; its fields are read and written
  // under one lock.
  std::mutex mutex_;
  GUID guid_ = GUID_NULL;
  std::u16string source_;
  std::u16string description_;
  std::u16string helpFile_;
  DWORD helpContext_ = 0;
};

// The calling thread's error object; released when the thread ends.
thread_local ComPtr<IErrorInfo> threadError;

}  // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** info) {
  if (!info) return E_POINTER;
  return platform::CreateObject<ErrorObject>(IID_ICreateErrorInfo, reinterpret_cast<void**>(info));
}

// Replaces whatever error object this thread held before; other threads' slots are not affected.
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info) {
  if (reserved != 0) return E_INVALIDARG;
  threadError = ComPtr<IErrorInfo>(info);
  return S_OK;
}

// Reading empties the slot: its reference passes to the caller, who must release it. A second call
// without a new SetErrorInfo therefore returns S_FALSE and null.
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (reserved != 0) return E_INVALIDARG;
  *info = threadError.detach();
  return *info ? S_OK : S_FALSE;
}
