#include "class_table.h"

#include "generic_environment.h"
#include "generic_track.h"
#include "kxanimation/kxanimation.h"
#include "player.h"

#include <new>

namespace kxanimation {

namespace {

// The factory of one class: a new object per request, no aggregation.
template <class T>
class ClassFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!(iid == IID_IUnknown) && !(iid == IID_IClassFactory)) return E_NOINTERFACE;
    *out = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    T* object = new (std::nothrow) T;
    if (!object) return E_OUTOFMEMORY;
    const HRESULT hr = object->QueryInterface(iid, out);
    object->Release();  // the caller's reference, or none
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

ClassFactory<GenericAnimationTrack> trackFactory;
ClassFactory<GenericAnimationEnvironment> environmentFactory;
ClassFactory<GenericAnimationPlayer> playerFactory;

const ClassEntry kClasses[] = {
    {&CLSID_GenericAnimationTrack, u"GenericAnimationTrack", &trackFactory},
    {&CLSID_GenericAnimationEnvironment, u"GenericAnimationEnvironment", &environmentFactory},
    {&CLSID_GenericAnimationPlayer, u"GenericAnimationPlayer", &playerFactory},
};

}  // namespace

std::span<const ClassEntry> ClassTable() { return kClasses; }

}  // namespace kxanimation

extern "C" HRESULT KxAnimationGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  for (const kxanimation::ClassEntry& entry : kxanimation::ClassTable())
    if (*entry.clsid == clsid) return entry.factory->QueryInterface(iid, out);
  return CLASS_E_CLASSNOTAVAILABLE;
}
