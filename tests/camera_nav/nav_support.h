// What the navigation, mapping and persistence tests share beyond tests/support: a camera
// per test made through the library's class factory with its own registry directory, and
// readers of the camera's state as WKSPointZ values.
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"
#include "stratix/host/wkspointz.h"
#include "stratix/interfaces/camera.h"
#include "support/camera_factory.h"
#include "support/camera_readers.h"
#include "support/geometry.h"

#include <gtest/gtest.h>

namespace nav_test {

inline constexpr double kPi = 3.14159265358979323846;

// STRATIX_REGISTRY_DIR at a fresh temporary directory, and a camera from
// DllGetClassObject(CLSID_Camera, IID_IClassFactory) made after it.
using test_support::CameraTest;
using test_support::NewCamera;

using test_support::EmptyEnvelope;
using test_support::MakeEnvelope;
using test_support::MakePoint;
using test_support::MakeRect;
using test_support::MakeVector;

using test_support::Azimuth;
using test_support::Distance;
using test_support::Inclination;
using test_support::Roll;
using test_support::ViewAngle;

// The camera's own observer and target (ICameraInternal: whatever the projection type).
WKSPointZ ObserverOf(ICamera3* camera);
WKSPointZ TargetOf(ICamera3* camera);
WKSPointZ UpOf(ICamera3* camera);
WKSPointZ RayDirection(ICamera3* camera, LONG x, LONG y);

// Observer and target set through the interface, then UpdateUpDirection.
void Aim(ICamera3* camera, WKSPointZ observer, WKSPointZ target);
// A perspective camera at the origin looking along +y at (0, distance, 0), up +z, with a
// viewport of width x height pixels and the given view field angle.
void LookNorth(ICamera3* camera, double distance, LONG width, LONG height, double fieldAngle);

void ExpectNear(const WKSPointZ& expected, const WKSPointZ& actual, double tolerance);
void ExpectSame(const WKSPointZ& expected, const WKSPointZ& actual);

}  // namespace nav_test
