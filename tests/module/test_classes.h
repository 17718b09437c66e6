// Test-only classes on the object base: two interfaces, a class template that counts its
// live instances, classes whose construction fails, and a counting aggregator.
#pragma once

#include "platform/com.h"
#include "module/unknown.h"

#include <atomic>
#include <new>
#include <stdexcept>

PLATFORM_INTERFACE(ITestAlpha, IUnknown, "083193B8-9997-400C-A6CD-641394D0F975") {
  virtual LONG Alpha() = 0;
};
PLATFORM_INTERFACE(ITestBeta, IUnknown, "8C986AD1-70AA-4202-823F-D7209326D205") {
  virtual LONG Beta() = 0;
};
PLATFORM_INTERFACE(ITestNobody, IUnknown, "2A029786-3F5E-452F-8D3F-7C6E54942470"){};

PLATFORM_DECLARE_CLSID(TestWidget, "CAC7D563-C301-4AB2-B329-D578387D6230")
PLATFORM_DECLARE_CLSID(TestGadget, "21B6DF5C-60C7-4B29-97E4-30CD9D74DA1D")
PLATFORM_DECLARE_CLSID(TestSingletonA, "4DFD8524-79C7-441B-B711-EF06F3B744C7")
PLATFORM_DECLARE_CLSID(TestSingletonB, "96EAA7B0-09F9-4A9B-9094-C0343D66F108")
PLATFORM_DECLARE_CLSID(TestErrorInfo, "5FCA6ACA-F43F-4844-A3FB-4BA63C30A0DD")

namespace module_test {

using stratix::Unknown;

// A class answering ITestAlpha and ITestBeta; Live() counts its instances.
template <const CLSID* Id>
class TestObject : public Unknown, public ITestAlpha, public ITestBeta {
 public:
  explicit TestObject(IUnknown* outer) : Unknown(outer) { ++live_; }
  ~TestObject() override { --live_; }
  STRATIX_DELEGATE_IUNKNOWN

  const OLECHAR* GetClassName() override { return u"TestObject"; }
  HRESULT GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = *Id;
    return S_OK;
  }
  LONG Alpha() override { return 1; }
  LONG Beta() override { return 2; }

  static int Live() { return live_.load(); }

 protected:
  IUnknown* FindInterface(REFIID iid) override {
    if (iid == IID_ITestAlpha) return static_cast<ITestAlpha*>(this);
    if (iid == IID_ITestBeta) return static_cast<ITestBeta*>(this);
    return nullptr;
  }

 private:
  static inline std::atomic<int> live_{0};
};

using TestWidget = TestObject<&CLSID_TestWidget>;
using TestGadget = TestObject<&CLSID_TestGadget>;
using TestSingletonA = TestObject<&CLSID_TestSingletonA>;
using TestSingletonB = TestObject<&CLSID_TestSingletonB>;

// The one class that switches ISupportErrorInfo on.
class TestErrorInfo final : public TestObject<&CLSID_TestErrorInfo> {
 public:
  using TestObject::TestObject;
  intptr_t SupportsErrorInfo() override { return 1; }
};

// Construction fails after the object base is built: the base must be undone too.
template <class Exception>
class ThrowingObject final : public TestObject<&CLSID_TestGadget> {
 public:
  explicit ThrowingObject(IUnknown* outer) : TestObject(outer) { throw Exception("construction"); }
};
struct OutOfMemory : std::bad_alloc {
  explicit OutOfMemory(const char*) {}
};
using ThrowsBadAlloc = ThrowingObject<OutOfMemory>;
using ThrowsOther = ThrowingObject<std::runtime_error>;

// An aggregating object that counts its references and passes every IID but IUnknown to
// the inner object it holds. It lives on the test's stack; its count is only observed.
class CountingOuter final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown) {
      *out = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    if (!inner) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    return inner->QueryInterface(iid, out);
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }

  std::atomic<ULONG> refs{1};
  ComPtr<IUnknown> inner;  // the inner object's internal unknown
};

// The reference count of the object behind an internal unknown.
inline ULONG InnerCount(IUnknown* inner) { return Unknown::FromInner(inner)->RefCount(); }

}  // namespace module_test
