/*
 * Stands between the class registry and the viewer core's off-screen renderer. A living journal
 * registers a provider whose factory creates a real renderer and wraps it; the wrapper writes each
 * call to the journal and then forwards it. Provider and journal pointer are process-wide, so one
 * journal may live at a time.
 */
#include "recording_renderer.h"

#include "obcore/obcore.h"
#include "stratix/host/offscreen.h"
#include "support/test_object.h"
#include "vantacore/server.h"

namespace utils_test {

namespace {

// Null while no journal lives, so a wrapper that is used or released later logs nothing.
RendererJournal* journal = nullptr;

void Log(std::string call) {
  if (journal) journal->calls.push_back(std::move(call));
}

class RecordingRenderer final : public test_support::TestObjectOf<IOffScreenRenderer> {
 public:
  explicit RecordingRenderer(ComPtr<IOffScreenRenderer> real) : real_(std::move(real)) {
    Log("made");
  }
  HRESULT SetRendererSize(LONG mode, LONG width, LONG height) override {
    Log("SetRendererSize(" + std::to_string(mode) + ", " + std::to_string(width) + ", " +
        std::to_string(height) + ")");
    return real_->SetRendererSize(mode, width, height);
  }
  HRESULT GetBitmap(BYTE** pixels, BITMAPINFO** info) override {
    Log("GetBitmap");
    return real_->GetBitmap(pixels, info);
  }

 private:
  // The body runs before the members are destroyed, so "released" is logged before the wrapper
  // lets go of the real renderer.
  ~RecordingRenderer() override { Log("released"); }
  ComPtr<IOffScreenRenderer> real_;
};

class RecordingFactory final : public test_support::TestObjectOf<IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    ComPtr<IClassFactory> real;
    // Asks the viewer core directly. Going through the registry would lead back to this factory
    // without end.
    HRESULT hr = VantaCoreGetClassObject(CLSID_OffScreenRenderer, IID_IClassFactory, real.put_void());
    if (FAILED(hr)) return hr;
    ComPtr<IOffScreenRenderer> renderer;
    hr = real->CreateInstance(nullptr, IID_IOffScreenRenderer, renderer.put_void());
    if (FAILED(hr)) return hr;
    ComPtr<RecordingRenderer> recorder =
        ComPtr<RecordingRenderer>::adopt(new RecordingRenderer(std::move(renderer)));
    return recorder->QueryInterface(iid, out);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

HRESULT RecordingProvider(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!(clsid == CLSID_OffScreenRenderer)) return CLASS_E_CLASSNOTAVAILABLE;
  ComPtr<RecordingFactory> factory = ComPtr<RecordingFactory>::adopt(new RecordingFactory);
  return factory->QueryInterface(iid, out);
}

}  // namespace

RendererJournal::RendererJournal() {
  journal = this;
  // The real provider goes first, so that the recorder is the one that answers for the renderer's
  // class.
  ObUnregisterClassProvider(&VantaCoreGetClassObject);
  ObRegisterClassProvider(&RecordingProvider);
}

RendererJournal::~RendererJournal() {
  ObUnregisterClassProvider(&RecordingProvider);
  ObRegisterClassProvider(&VantaCoreGetClassObject);
  journal = nullptr;
}

}  // namespace utils_test
