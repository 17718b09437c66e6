// The module's exported entry points over its real object map, called as a host would.
#include "platform/ole.h"
#include "stratix/interfaces/camera.h"
#include "stratix/interfaces/classes.h"
#include "library/entry_points.h"
#include "library/library.h"
#include "module/module.h"
#include "support/error_info.h"
#include "test_classes.h"
#include "module_support.h"

namespace module_test {
namespace {

using EntryPointsTest = ModuleTest;

TEST_F(EntryPointsTest, UnknownClassLeavesTheOutArgumentUntouched) {
  for (const CLSID* clsid : {&CLSID_TestWidget, &GUID_NULL, &CATID_ZEPHRAAnimationTypes}) {
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(DllGetClassObject(*clsid, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1));
  }
}

// A refused aggregation says why, for a host that reads the thread's error object after the
// failure. A class the map does not hold is the ordinary answer of one provider among several
// and records nothing.
TEST_F(EntryPointsTest, RefusalsSayWhy) {
  using test_support::TakeThreadError;
  SetErrorInfo(0, nullptr);
  void* out = nullptr;
  EXPECT_EQ(DllGetClassObject(CLSID_TestWidget, IID_IClassFactory, &out),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_FALSE(TakeThreadError().present);
  test_support::ThreadError error;

  ComPtr<IClassFactory> factory;
  ASSERT_EQ(DllGetClassObject(CLSID_Camera, IID_IClassFactory, factory.put_void()), S_OK);
  EXPECT_FALSE(TakeThreadError().present);  // the success made none
  CountingOuter outer;
  EXPECT_EQ(factory->CreateInstance(&outer, IID_ICamera3, &out), CLASS_E_NOAGGREGATION);
  error = TakeThreadError();
  EXPECT_EQ(error.description,
            "ClassFactory.CreateInstance: an aggregated object is asked for other than IUnknown "
            "({BE1CCF3B-0E5B-4961-B932-819071F6A445})");
  EXPECT_EQ(error.guid, IID_IClassFactory);
}

TEST_F(EntryPointsTest, KnownClassGivesItsFactoryWithOneMoreReference) {
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(DllGetClassObject(CLSID_Camera, IID_IClassFactory, factory.put_void()), S_OK);
  ASSERT_TRUE(factory);
  EXPECT_EQ(factory->AddRef(), 3u);  // the map's, ours, this one
  EXPECT_EQ(factory->Release(), 2u);

  ComPtr<IClassFactory> again;
  ASSERT_EQ(DllGetClassObject(CLSID_Camera, IID_IClassFactory, again.put_void()), S_OK);
  EXPECT_EQ(again.get(), factory.get());
  void* out = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(DllGetClassObject(CLSID_Camera, IID_ISingleton, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(DllGetClassObject(CLSID_Camera, IID_IClassFactory, nullptr), E_POINTER);
}

TEST_F(EntryPointsTest, ObjectsAndServerLocksKeepTheModuleLoaded) {
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(DllGetClassObject(CLSID_Camera, IID_IClassFactory, factory.put_void()), S_OK);
  ComPtr<ICamera3> camera;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ICamera3, camera.put_void()), S_OK);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  camera = nullptr;
  EXPECT_EQ(DllCanUnloadNow(), S_OK);

  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST_F(EntryPointsTest, TheMapStartsWithTheCameraAsAnOrdinaryApartmentClass) {
  const stratix::ObjectMapEntry& first = *stratix::ModuleObjectMap().begin();
  EXPECT_EQ(*first.clsid, CLSID_Camera);
  EXPECT_EQ(std::u16string(first.name), u"Camera");
  EXPECT_EQ(first.singleton, 0u);
  EXPECT_EQ(first.threadingModel, 0u);
  EXPECT_EQ(first.categoryEntry, 0u);
  EXPECT_EQ(first.errorLookupClass, nullptr);
  for (const CATID* category : first.categories) EXPECT_EQ(category, nullptr);
}

TEST_F(EntryPointsTest, StandardRegistrationEntryPointsWriteNothing) {
  const auto before = RegistrySnapshot();
  EXPECT_EQ(DllRegisterServer(), S_OK);
  EXPECT_EQ(DllUnregisterServer(), S_OK);
  EXPECT_EQ(RegistrySnapshot(), before);
  LPOLESTR progId = nullptr;
  EXPECT_TRUE(FAILED(ProgIDFromCLSID(CLSID_Camera, &progId)));
}

TEST_F(EntryPointsTest, ModuleHandlesAreKnownAfterLoad) {
  EXPECT_NE(stratix::ModuleHandle(), nullptr);
  // No language module sits beside the test program: strings come from the module itself.
  EXPECT_EQ(stratix::ResourceModule(), stratix::ModuleHandle());
}

}  // namespace
}  // namespace module_test
