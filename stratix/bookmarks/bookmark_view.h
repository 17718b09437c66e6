// The view a 3D bookmark stores, and the arithmetic between a camera's values and that
// stored form: z values and the inclination are kept without the scene's vertical
// exaggeration (VE), so that a bookmark shows the same place after VE has changed.
#pragma once

#include "platform/com.h"
#include "platform/variant.h"
#include "stratix/host/bounding_box.h"
#include "stratix/host/geometry.h"
#include "stratix/host/wkspointz.h"
#include "stratix/interfaces/camera.h"

namespace stratix::bookmark {

// The view fields of a bookmark, in keyframe property order (index in brackets).
struct View {
  View();

  bool IsOrtho() const { return projectionType == CameraProjectionOrtho; }
  // A perspective view with an empty target, or an ortho view whose min x is NaN.
  bool IsEmpty() const;
  // The double properties kAzimuthProperty..kViewAngleProperty (azimuth, inclination,
  // roll, distance, view angle); null for any other property.
  double* DoubleField(LONG property);
  const double* DoubleField(LONG property) const {
    return const_cast<View*>(this)->DoubleField(property);
  }

  LONG projectionType;  // [0] 1 perspective, 2 orthographic (the camera's values)
  WKSPointZ target;     // [1] empty until captured; z without VE
  double azimuth;       // [2] degrees
  double inclination;   // [3] degrees, without VE
  double roll;          // [4] degrees
  double distance;      // [5] observer-target distance
  double viewAngle;     // [6] view field angle, degrees
  BoundingBox ortho;    // [7] the displayed ortho extent, z without VE; xmin NaN until captured
};

// Keyframe property indices (the camera animation type's table) and their count.
inline constexpr LONG kPropertyCount = 8;
inline constexpr LONG kProjectionProperty = 0;
inline constexpr LONG kTargetProperty = 1;
inline constexpr LONG kAzimuthProperty = 2;
inline constexpr LONG kInclinationProperty = 3;
inline constexpr LONG kRollProperty = 4;
inline constexpr LONG kDistanceProperty = 5;
inline constexpr LONG kViewAngleProperty = 6;
inline constexpr LONG kOrthoProperty = 7;

inline double* View::DoubleField(LONG property) {
  switch (property) {
    case kAzimuthProperty: return &azimuth;
    case kInclinationProperty: return &inclination;
    case kRollProperty: return &roll;
    case kDistanceProperty: return &distance;
    case kViewAngleProperty: return &viewAngle;
    default: return nullptr;
  }
}

// ---- Stored form ---------------------------------------------------------------------

// The camera's VE: ICameraInternal's GetVerticalExaggeration, 1.0 for a camera without it.
double CameraVerticalExaggeration(ICamera* camera);
// atan2(sin(i) / VE, cos(i)) and back, in degrees.
double StoredInclination(double cameraDegrees, double ve);
double CameraInclination(double storedDegrees, double ve);
// The ortho extent with both z values multiplied by factor.
BoundingBox ScaleZ(const BoundingBox& extent, double factor);

// ---- Geometry objects ------------------------------------------------------------------
// New objects come from ObCreateInstance; E_FAIL when one cannot be made, `out` empty.

// A new point (x, y, z): the interpolation helpers' MakePoint.
HRESULT MakePointObject(const WKSPointZ& p, ComPtr<IGeoPoint>& out);
// A new envelope: PutCoords(min x, min y, max x, max y), PutZMin, PutZMax.
HRESULT MakeEnvelopeObject(const BoundingBox& extent, ComPtr<IGeoEnvelope>& out);
// x, y (QueryCoords) and z (GetZ) of a point (the interpolation helpers' ReadPoint); `out`
// is written only when all reads succeed.
HRESULT ReadPointObject(IGeoPoint* point, WKSPointZ& out);

// ---- Cameras ------------------------------------------------------------------------------

// The camera of a keyframe operation's object argument: E_INVALIDARG for a VARIANT other
// than VT_UNKNOWN, a null object or one that is not a camera.
HRESULT CameraOf(const VARIANT& object, ComPtr<ICamera>& camera);
// The camera's ICamera3 (SetProjectionType, SetOrthoExtent go through it); E_INVALIDARG
// when it does not answer it.
HRESULT Camera3Of(ICamera* camera, ComPtr<ICamera3>& camera3);
// A VARIANT of type VT_UNKNOWN that lends `object` to a call (holds no reference).
VARIANT BorrowedObject(IUnknown* object);
// Writes a double property (kAzimuthProperty..kViewAngleProperty) into the camera in its
// camera form (inclination with VE put back); any other property is ignored. Camera is
// ICamera, or the library's own camera class, whose operations are then called directly.
template <class Camera>
void WriteDoubleProperty(Camera* camera, LONG property, double value, double ve) {
  switch (property) {
    case kAzimuthProperty: camera->SetAzimuth(value); break;
    case kInclinationProperty: camera->SetInclination(CameraInclination(value, ve)); break;
    case kRollProperty: camera->SetRollAngle(value); break;
    case kDistanceProperty: camera->SetViewingDistance(value); break;
    case kViewAngleProperty: camera->SetViewFieldAngle(value); break;
    default: break;
  }
}

}  // namespace stratix::bookmark
