/*
 * Puts a camera into a known state through ICamera3, reads pick rays back as plain values and
 * assembles camera streams byte by byte. LookNorth fixes the viewport and field angle, then leaves
 * the positions to Aim. A failed step is reported through gtest, and an ASSERT leaves only the
 * helper it stands in, so the calling test runs on.
 */
#include "camera_nav_support.h"

#include "obcore/obcore.h"
#include "stratix/interfaces/classes.h"

namespace nav_test {

WKSPointZ RayDirection(ICamera3* camera, LONG x, LONG y) {
  ComPtr<IGeoVector3D> vector = ObCreate<IGeoVector3D>(CLSID_Vector3DGeometry);
  EXPECT_TRUE(vector);
  WKSPointZ d{};
  if (!vector) return d;
  EXPECT_EQ(camera->GetRayDirection(x, y, vector.get()), S_OK);
  vector->QueryComponents(&d.X, &d.Y, &d.Z);
  return d;
}

void Aim(ICamera3* camera, WKSPointZ observer, WKSPointZ target) {
  // Both points go in before UpdateUpDirection, so that it works from the new pair.
  ASSERT_EQ(camera->SetObserver(MakePoint(observer.X, observer.Y, observer.Z).get()), S_OK);
  ASSERT_EQ(camera->SetTarget(MakePoint(target.X, target.Y, target.Z).get()), S_OK);
  ASSERT_EQ(camera->UpdateUpDirection(), S_OK);
}

void LookNorth(ICamera3* camera, double distance, LONG width, LONG height, double fieldAngle) {
  ASSERT_EQ(camera->SetViewport(0, 0, width, height), S_OK);
  ASSERT_EQ(camera->SetViewFieldAngle(fieldAngle), S_OK);
  Aim(camera, {0, 0, 0}, {0, distance, 0});
}

void ExpectSame(const WKSPointZ& expected, const WKSPointZ& actual) {
  EXPECT_EQ(expected.X, actual.X);
  EXPECT_EQ(expected.Y, actual.Y);
  EXPECT_EQ(expected.Z, actual.Z);
}

// Each version appends to the one before: 1 ends after the target, 2 adds zoom and pan, 3 the
// stereo fields.
ByteVector CameraStream(int16_t version, const CameraFields& f) {
  ByteBuilder b;
  b.I16(version).F32(f.red).F32(f.green).F32(f.blue).I32(f.projection).I16(f.keepNearPlane);
  b.F64(f.roll).F64(f.fieldAngle);
  b.Raw(f.extentRecord.empty() ? RecordOf(nullptr) : f.extentRecord);
  b.Point(f.observer).Point(f.target);
  if (version >= 2) b.F64(f.zoom).F64(f.panX).F64(f.panY);
  if (version >= 3) {
    b.F64(f.eyeSeparation).F64(f.parallax);
    b.I32(f.eyeOrder).I32(f.stereoEye).I32(f.stereoMode).I32(f.stereoFormat);
  }
  return b.data();
}

}  // namespace nav_test
