// What the camera tests share: a fixture with its own registry directory and a camera
// made through the class factory, and small makers and readers of geometry objects.
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"
#include "stratix/interfaces/camera.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace camera_test {

struct Xyz {
  double x, y, z;
};

// A fresh registry directory per test (STRATIX_REGISTRY_DIR), removed afterwards.
class RegistryFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  const std::filesystem::path& RegistryDir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// The class factory of the camera, as a host gets it from the library.
ComPtr<IClassFactory> CameraFactory();
// A new camera through the factory, queried for ICamera3.
ComPtr<ICamera3> NewCamera();

// A camera per test, created after the registry directory is in place.
class CameraTest : public RegistryFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  ComPtr<ICamera3> camera;
};

ComPtr<IGeoPoint> MakePoint(double x, double y, double z);
ComPtr<IGeoVector3D> MakeVector(double x, double y, double z);
ComPtr<IGeoEnvelope> MakeEnvelope(double xmin, double ymin, double zmin, double xmax,
                                  double ymax, double zmax);

Xyz Coords(IGeoPoint* point);
Xyz Components(IGeoVector3D* vector);

// The camera's observer / target / up direction as handed out by its getters.
Xyz Observer(ICamera3* camera);
Xyz Target(ICamera3* camera);
Xyz Up(ICamera3* camera);
double Azimuth(ICamera3* camera);
double Inclination(ICamera3* camera);
double Distance(ICamera3* camera);

// Sets observer and target through the interface.
void Place(ICamera3* camera, Xyz observer, Xyz target);

void ExpectNear(Xyz expected, Xyz actual, double tolerance);

}  // namespace camera_test
