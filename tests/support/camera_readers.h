// A camera's state as its getters report it (any camera, made however the program makes
// them). A failed getter is a test failure; the value is then NaN.
#pragma once

#include "stratix/interfaces/camera.h"
#include "geometry.h"

namespace test_support {

WKSPointZ Observer(ICamera* camera);
WKSPointZ Target(ICamera* camera);
WKSPointZ Up(ICamera* camera);
// The camera's own observer and target fields (ICameraInternal), whatever its projection.
WKSPointZ ObserverPoint(ICamera* camera);
WKSPointZ TargetPoint(ICamera* camera);
// The displayed ortho extent (GetOrthoExtent).
BoundingBox OrthoExtent(ICamera* camera);
double Azimuth(ICamera* camera);
double Inclination(ICamera* camera);
double Roll(ICamera* camera);
double Distance(ICamera* camera);
double ViewAngle(ICamera* camera);
LONG ProjectionType(ICamera* camera);

}  // namespace test_support
