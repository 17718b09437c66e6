/*
 * Turns the camera's COM getters into plain return values that tests can compare directly. Every
 * reader expects S_OK and records a failure without stopping the test. Two private helpers take a
 * pointer to the getter, so that readers of the same shape share one check.
 */
#include "camera_readers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_support {

WKSPointZ Observer(ICamera* camera) {
  ComPtr<IGeoPoint> point;
  EXPECT_EQ(camera->GetObserver(point.put()), S_OK);
  return Coords(point.get());
}

WKSPointZ Target(ICamera* camera) {
  ComPtr<IGeoPoint> point;
  EXPECT_EQ(camera->GetTarget(point.put()), S_OK);
  return Coords(point.get());
}

WKSPointZ Up(ICamera* camera) {
  ComPtr<IGeoVector3D> vector;
  EXPECT_EQ(camera->GetUpDirection(vector.put()), S_OK);
  return Components(vector.get());
}

namespace {
WKSPointZ InternalPoint(ICamera* camera, HRESULT (ICameraInternal::*getter)(WKSPointZ*)) {
  // NaN compares unequal to everything, so a point that was never filled in cannot match an
  // expected one by accident.
  WKSPointZ p{NAN, NAN, NAN};
  ComPtr<ICameraInternal> internal = com_query<ICameraInternal>(camera);
  EXPECT_TRUE(internal) << "no ICameraInternal";
  // The missing interface is already recorded above; skipping the call avoids using a null
  // pointer, and the caller gets the NaN point.
  if (internal) {
    EXPECT_EQ((internal.get()->*getter)(&p), S_OK);
  }
  return p;
}
}  // namespace

WKSPointZ ObserverPoint(ICamera* camera) {
  return InternalPoint(camera, &ICameraInternal::GetObserverPoint);
}

WKSPointZ TargetPoint(ICamera* camera) {
  return InternalPoint(camera, &ICameraInternal::GetTargetPoint);
}

BoundingBox OrthoExtent(ICamera* camera) {
  ComPtr<IGeoEnvelope> extent;
  EXPECT_EQ(camera->GetOrthoExtent(extent.put()), S_OK);
  return BoxOf(extent.get());
}

namespace {
double Read(ICamera* camera, HRESULT (ICamera::*getter)(double*)) {
  // Keeps NaN if the getter fails without storing a value.
  double value = NAN;
  EXPECT_EQ((camera->*getter)(&value), S_OK);
  return value;
}
}  // namespace

double Azimuth(ICamera* camera) { return Read(camera, &ICamera::GetAzimuth); }
double Inclination(ICamera* camera) { return Read(camera, &ICamera::GetInclination); }
double Roll(ICamera* camera) { return Read(camera, &ICamera::GetRollAngle); }
double Distance(ICamera* camera) { return Read(camera, &ICamera::GetViewingDistance); }
double ViewAngle(ICamera* camera) { return Read(camera, &ICamera::GetViewFieldAngle); }

LONG ProjectionType(ICamera* camera) {
  // An integer has no NaN, so 0 is the starting value here and only the recorded failure tells it
  // from a real 0.
  LONG type = 0;
  EXPECT_EQ(camera->GetProjectionType(&type), S_OK);
  return type;
}

}  // namespace test_support
