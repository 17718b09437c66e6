// A tiny in-process server for the registry tests: its one class is a colour whose
// value (0x123456) shows that the object came from this library.
#include "platform/com.h"
#include "stratix/host/geometry.h"
#include "test_server.h"
#include "support/test_object.h"

namespace {

class ServerColor final : public test_support::TestObject<IHostColor> {
 public:
  HRESULT PutRGB(LONG rgb) override {
    rgb_ = rgb;
    return S_OK;
  }
  HRESULT GetRGB(LONG* rgb) override {
    if (!rgb) return E_POINTER;
    *rgb = rgb_;
    return S_OK;
  }

 private:
  LONG rgb_ = kTestServerColor;
};

class Factory final : public test_support::TestObject<IClassFactory> {
 public:
  explicit Factory(bool failing = false) : failing_(failing) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    // The out pointer is cleared before the other checks, so a failed call does not leave the
    // caller with a stale pointer.
    if (!out) return E_POINTER;
    *out = nullptr;
    if (failing_) return E_OUTOFMEMORY;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* object = new ServerColor;
    HRESULT hr = object->QueryInterface(iid, out);
    // QueryInterface takes the caller's reference and this drops the one from creation. If the
    // interface is not supported, the object goes away here.
    object->Release();
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  bool failing_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(const GUID& clsid,
                                                                            const GUID& iid,
                                                                            void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // The out pointer is already null, so the caller sees success together with no factory.
  if (clsid == CLSID_TestServerNoFactory) return S_OK;
  // An int is thrown, so a handler for std::exception would not catch it.
  if (clsid == CLSID_TestServerThrows) throw 1;
  const bool failing = clsid == CLSID_TestServerFailingFactory;
  // Two identifiers get past this point and differ only in the flag given to the factory.
  if (clsid != CLSID_TestServerColor && !failing) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new Factory(failing);
  HRESULT hr = factory->QueryInterface(iid, out);
  factory->Release();
  return hr;
}
