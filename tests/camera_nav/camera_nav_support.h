// What the navigation, mapping and persistence tests share beyond tests/support: a camera
// per test made through the library's class factory with its own registry directory,
// readers of the camera's state as WKSPointZ values, and hand-made camera streams.
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"
#include "stratix/host/wkspointz.h"
#include "stratix/interfaces/camera.h"
#include "support/camera_factory.h"
#include "support/camera_readers.h"
#include "support/geometry.h"
#include "support/streams.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace nav_test {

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

// The camera's own observer and target (ICameraInternal: whatever the projection type),
// and the up direction it reports.
using test_support::ObserverPoint;
using test_support::TargetPoint;
using test_support::Up;
WKSPointZ RayDirection(ICamera3* camera, LONG x, LONG y);

// Observer and target set through the interface, then UpdateUpDirection.
void Aim(ICamera3* camera, WKSPointZ observer, WKSPointZ target);
// A perspective camera at the origin looking along +y at (0, distance, 0), up +z, with a
// viewport of width x height pixels and the given view field angle.
void LookNorth(ICamera3* camera, double distance, LONG width, LONG height, double fieldAngle);

using test_support::ExpectNear;
void ExpectSame(const WKSPointZ& expected, const WKSPointZ& actual);

// ---- Streams ---------------------------------------------------------------------------
using test_support::ByteBuilder;
using test_support::ByteVector;
using test_support::F32At;
using test_support::F64At;
using test_support::GuidAt;
using test_support::I16At;
using test_support::I32At;
using test_support::LoadBytes;
using test_support::MemoryStream;
using test_support::RecordOf;
using test_support::SaveBytes;
using test_support::StreamBytes;
using test_support::StreamPosition;
using test_support::U32At;

// The fields of a hand-made camera stream, with values unlike a new camera's.
struct CameraFields {
  float red = 0.5f, green = 0.25f, blue = 0.75f;
  int32_t projection = 1;
  int16_t keepNearPlane = 0;
  double roll = 12.5, fieldAngle = 40;
  ByteVector extentRecord;  // empty: the record for no object
  WKSPointZ observer{10, -90, 60}, target{10, 10, 0};
  double zoom = 1.5, panX = -7, panY = 8;
  double eyeSeparation = 3.5, parallax = 6;
  int32_t eyeOrder = 2, stereoEye = 2, stereoMode = 2, stereoFormat = 3;
};
// A camera stream of the given version (the fields that version has).
ByteVector CameraStream(int16_t version, const CameraFields& fields);

}  // namespace nav_test
