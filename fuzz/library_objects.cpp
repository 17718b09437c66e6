/*
 * Makes objects by asking the module's own DllGetClassObject for a factory, while
 * OfferComponentClasses registers that function and the animation component's with the framework,
 * for code that looks classes up by identifier.
 */
#include "library_objects.h"

#include "fuzz_support.h"
#include "kxanimation/kxanimation.h"
#include "library/entry_points.h"
#include "obcore/obcore.h"

namespace fuzz {

ComPtr<IUnknown> NewLibraryObject(REFCLSID clsid) {
  ComPtr<IClassFactory> factory;
  FUZZ_CHECK(SUCCEEDED(DllGetClassObject(clsid, IID_IClassFactory, factory.put_void())));
  ComPtr<IUnknown> object;
  FUZZ_CHECK(SUCCEEDED(factory->CreateInstance(nullptr, IID_IUnknown, object.put_void())));
  // A success code with a null object also ends the run.
  FUZZ_CHECK(object);
  return object;
}

bool LibraryIdle() { return DllCanUnloadNow() == S_OK; }

void OfferComponentClasses() {
  FUZZ_CHECK(SUCCEEDED(ObRegisterClassProvider(&DllGetClassObject)));
  FUZZ_CHECK(SUCCEEDED(ObRegisterClassProvider(&KxAnimationGetClassObject)));
}

}  // namespace fuzz
