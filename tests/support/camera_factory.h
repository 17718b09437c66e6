// The camera as a host that links the library gets it: through DllGetClassObject of the
// static library (target test_support_camera; only programs that link stratix_static).
#pragma once

#include "platform/com.h"
#include "stratix/interfaces/camera.h"
#include "registry_test.h"

namespace test_support {

// The camera's class factory (DllGetClassObject(CLSID_Camera, IID_IClassFactory)).
ComPtr<IClassFactory> CameraFactory();
// A new camera through that factory, queried for ICamera3.
ComPtr<ICamera3> NewCamera();

// A registry of its own per test and a camera made after it.
class CameraTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    if (HasFatalFailure()) return;
    camera = NewCamera();
    ASSERT_TRUE(camera);
  }
  void TearDown() override {
    camera = nullptr;
    RegistryTest::TearDown();
  }
  ComPtr<ICamera3> camera;
};

}  // namespace test_support
