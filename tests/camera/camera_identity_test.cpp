// The camera's identity: which IIDs it answers with which pointer, its class identifier
// and its IClassID tear-off.
#include "camera_support.h"

#include "stratix/interfaces/classes.h"
#include "stratix/interfaces/document_version.h"
#include "stratix/interfaces/module.h"

namespace camera_test {
namespace {

using CameraIdentityTest = CameraTest;

// Returns the address for comparison only: the reference is already released, so the caller must
// hold the object by other means. The out value starts at 1, not null, so a refusal that forgets
// to write null is noticed.
void* Query(IUnknown* object, REFIID iid, HRESULT expected = S_OK) {
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(object->QueryInterface(iid, &out), expected);
  if (SUCCEEDED(expected) && out) static_cast<IUnknown*>(out)->Release();
  return out;
}

TEST_F(CameraIdentityTest, TheThreeCameraIidsGiveOnePointer) {
  void* camera1 = Query(camera.get(), IID_ICamera);
  EXPECT_EQ(camera1, Query(camera.get(), IID_ICamera2));
  EXPECT_EQ(camera1, Query(camera.get(), IID_ICamera3));
  // The fixture's own ICamera3 pointer is compared as well, so a query may not answer with a
  // separate object.
  EXPECT_EQ(camera1, static_cast<void*>(camera.get()));
}

TEST_F(CameraIdentityTest, EachInterfaceHasItsOwnPointerAndOneIdentity) {
  // IClassID has no place in this list: its tear-off is a separate object, which Query's Release
  // could destroy before the pointer is used below.
  const IID* own[] = {&IID_ICameraInternal, &IID_IStereoCamera, &IID_IPersistStream,
                      &IID_IDocumentVersionSupport};
  // COM identity: a query for IUnknown must give the same address from whichever interface it
  // starts.
  void* identity = Query(camera.get(), IID_IUnknown);
  for (const IID* iid : own) {
    auto* itf = static_cast<IUnknown*>(Query(camera.get(), *iid));
    ASSERT_NE(itf, nullptr);
    EXPECT_NE(static_cast<void*>(itf), static_cast<void*>(camera.get()));
    // Back to IUnknown from every interface: the same object.
    EXPECT_EQ(Query(itf, IID_IUnknown), identity);
    EXPECT_EQ(Query(itf, IID_ICamera3), static_cast<void*>(camera.get()));
  }
  // IPersistStream derives from IPersist, so one pointer serves both.
  EXPECT_EQ(Query(camera.get(), IID_IPersist), Query(camera.get(), IID_IPersistStream));
}

TEST_F(CameraIdentityTest, OtherIidsAreRefusedWithNull) {
  for (const IID* iid : {&IID_IClassFactory, &IID_IStream, &IID_ISupportErrorInfo}) {
    EXPECT_EQ(Query(camera.get(), *iid, E_NOINTERFACE), nullptr);
  }
  // A null out pointer is refused even for an IID the camera supports.
  EXPECT_EQ(camera->QueryInterface(IID_ICamera3, nullptr), E_POINTER);
}

TEST_F(CameraIdentityTest, ClassIdThroughIPersistAndTheTearOff) {
  ComPtr<IPersist> persist = camera.query<IPersist>();
  ASSERT_TRUE(persist);
  CLSID clsid = GUID_NULL;
  EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Camera);
  EXPECT_EQ(persist->GetClassID(nullptr), E_POINTER);

  ComPtr<IClassID> first = camera.query<IClassID>();
  ComPtr<IClassID> second = camera.query<IClassID>();
  ASSERT_TRUE(first && second);
  // Both tear-offs are still held here, so differing addresses prove two objects and not a reused
  // allocation.
  EXPECT_NE(first.get(), second.get());  // a new tear-off per request
  // Cleared because it still holds CLSID_Camera from the IPersist check, which would hide a
  // GetCLSID that writes nothing.
  clsid = GUID_NULL;
  EXPECT_EQ(first->GetCLSID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Camera);
  // The tear-off keeps the camera alive after every other reference is gone.
  camera = nullptr;
  ComPtr<ICamera3> back = first.query<ICamera3>();
  ASSERT_TRUE(back);
  double fov = 0;
  EXPECT_EQ(back->GetViewFieldAngle(&fov), S_OK);
  // 55 is the view field angle of a new camera; reading it shows that the pointer reached through
  // the tear-off leads to working camera state.
  EXPECT_EQ(fov, 55.0);
}

}  // namespace
}  // namespace camera_test
