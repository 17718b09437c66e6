// What the camera tests share beyond tests/support: the shared fixtures, makers and readers
// under this folder's names, and placing a camera.
#pragma once

#include "platform/com.h"
#include "stratix/interfaces/camera.h"
#include "support/camera_factory.h"
#include "support/camera_readers.h"
#include "support/geometry.h"

#include <gtest/gtest.h>

namespace camera_test {

// A fresh registry directory per test (STRATIX_REGISTRY_DIR), removed afterwards.
using RegistryFixture = test_support::RegistryTest;
// A camera per test, created after the registry directory is in place.
using test_support::CameraTest;

using test_support::CameraFactory;
using test_support::NewCamera;

using test_support::MakeEnvelope;
using test_support::MakePoint;
using test_support::MakeVector;

using test_support::Components;
using test_support::Coords;
using test_support::ExpectNear;

using test_support::Azimuth;
using test_support::Distance;
using test_support::Inclination;
using test_support::Observer;
using test_support::Target;
using test_support::Up;

// Sets observer and target through the interface.
void Place(ICamera3* camera, WKSPointZ observer, WKSPointZ target);

}  // namespace camera_test
