/*
 * Makes cameras through the library's DllGetClassObject entry point; a step that fails is recorded
 * as a test failure and leaves the returned pointer null, which callers should check.
 */
#include "camera_factory.h"

#include "stratix/interfaces/classes.h"
#include "library/entry_points.h"

namespace test_support {

ComPtr<IClassFactory> CameraFactory() {
  ComPtr<IClassFactory> factory;
  EXPECT_EQ(DllGetClassObject(CLSID_Camera, IID_IClassFactory, factory.put_void()), S_OK);
  return factory;
}

ComPtr<ICamera3> NewCamera() {
  ComPtr<ICamera3> camera;
  ComPtr<IClassFactory> factory = CameraFactory();
  if (factory) {
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_ICamera3, camera.put_void()), S_OK);
  }
  return camera;
}

}  // namespace test_support
