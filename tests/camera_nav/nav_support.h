// What the navigation, mapping and persistence tests share: a camera per test made
// through the library's class factory with its own registry directory, makers of
// geometry objects and readers of the camera's state through its interfaces.
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"
#include "stratix/host/wkspointz.h"
#include "stratix/interfaces/camera.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nav_test {

inline constexpr double kPi = 3.14159265358979323846;

// A camera from DllGetClassObject(CLSID_Camera, IID_IClassFactory), queried for ICamera3.
ComPtr<ICamera3> NewCamera();

// STRATIX_REGISTRY_DIR at a fresh temporary directory, and a camera made after it.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  ComPtr<ICamera3> camera;

 private:
  std::filesystem::path registryDir_;
};

ComPtr<IGeoPoint> Point(double x, double y, double z = 0);
ComPtr<IGeoVector3D> Vector(double x, double y, double z);
ComPtr<IGeoEnvelope> Box(double xmin, double ymin, double zmin, double xmax, double ymax,
                         double zmax);
// A box with x and y bounds only (z left as the envelope class makes it).
ComPtr<IGeoEnvelope> Rect(double xmin, double ymin, double xmax, double ymax);
ComPtr<IGeoEnvelope> EmptyEnvelope();

// The camera's own observer and target (ICameraInternal: whatever the projection type).
WKSPointZ ObserverOf(ICamera3* camera);
WKSPointZ TargetOf(ICamera3* camera);
WKSPointZ UpOf(ICamera3* camera);
WKSPointZ RayDirection(ICamera3* camera, LONG x, LONG y);
double DistanceOf(ICamera3* camera);
double AzimuthOf(ICamera3* camera);
double InclinationOf(ICamera3* camera);
double RollOf(ICamera3* camera);
double FieldAngleOf(ICamera3* camera);

// Observer and target set through the interface, then UpdateUpDirection.
void Aim(ICamera3* camera, WKSPointZ observer, WKSPointZ target);
// A perspective camera at the origin looking along +y at (0, distance, 0), up +z, with a
// viewport of width x height pixels and the given view field angle.
void LookNorth(ICamera3* camera, double distance, LONG width, LONG height, double fieldAngle);

void ExpectNear(const WKSPointZ& expected, const WKSPointZ& actual, double tolerance);
void ExpectSame(const WKSPointZ& expected, const WKSPointZ& actual);

}  // namespace nav_test
