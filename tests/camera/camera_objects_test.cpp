// Creation of outside objects: a failed creation reports its cause and hands out nothing.
#include "camera_test_support.h"

#include "camera/camera_objects.h"

namespace camera_test {
namespace {

using CameraObjectsTest = RegistryFixture;

constexpr CLSID kUnknownClass = make_guid("0E9C0F2B-5A51-4F43-9C3E-6B3F2A6A7D11");

TEST_F(CameraObjectsTest, AnUnknownClassReportsTheFrameworksFailure) {
  ComPtr<IGeoPoint> point = MakePoint(1, 2, 3);  // a reference is replaced, not kept
  const HRESULT hr = stratix::CreateOutsideObject(kUnknownClass, point);
  EXPECT_TRUE(FAILED(hr));
  EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
  EXPECT_FALSE(point);
}

TEST_F(CameraObjectsTest, AnObjectWithoutTheInterfaceIsNoInterface) {
  ComPtr<IGeoPoint> point;
  EXPECT_EQ(stratix::CreateOutsideObject(CLSID_EnvelopeGeometry, point), E_NOINTERFACE);
  EXPECT_FALSE(point);
}

TEST_F(CameraObjectsTest, AKnownClassIsCreated) {
  ComPtr<IGeoPoint> point;
  EXPECT_EQ(stratix::CreateOutsideObject(CLSID_PointGeometry, point), S_OK);
  EXPECT_TRUE(point);
}

}  // namespace
}  // namespace camera_test
