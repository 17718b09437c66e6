// The camera's interfaces. ICamera, ICamera2 and ICamera3 share one table: the camera
// answers all three IIDs with the same pointer.
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"
#include "stratix/host/wkspointz.h"

struct ICameraHolder;  // host interface (stratix/host/scene.h)

// Projection types.
inline constexpr LONG CameraProjectionPerspective = 1;
inline constexpr LONG CameraProjectionOrtho = 2;

PLATFORM_INTERFACE(ICamera, IUnknown, "84B2E242-3BED-48FE-8D76-1CA7405E5C6D") {
  virtual HRESULT GetObserver(IGeoPoint** observer) = 0;
  virtual HRESULT SetObserver(IGeoPoint* observer) = 0;
  virtual HRESULT GetTarget(IGeoPoint** target) = 0;
  virtual HRESULT SetTarget(IGeoPoint* target) = 0;
  virtual HRESULT GetUpDirection(IGeoVector3D** up) = 0;
  virtual HRESULT SetUpDirection(IGeoVector3D* up) = 0;
  virtual HRESULT GetViewingDistance(double* distance) = 0;
  virtual HRESULT SetViewingDistance(double distance) = 0;
  virtual HRESULT GetViewFieldAngle(double* degrees) = 0;
  virtual HRESULT SetViewFieldAngle(double degrees) = 0;
  virtual HRESULT GetRollAngle(double* degrees) = 0;
  virtual HRESULT SetRollAngle(double degrees) = 0;
  virtual HRESULT GetProjectionType(LONG* type) = 0;
  virtual HRESULT SetProjectionType(LONG type) = 0;
  virtual HRESULT IsDefined(VARIANT_BOOL* defined) = 0;
  virtual HRESULT GetInclination(double* degrees) = 0;
  virtual HRESULT SetInclination(double degrees) = 0;
  virtual HRESULT GetAzimuth(double* degrees) = 0;
  virtual HRESULT SetAzimuth(double degrees) = 0;
  virtual HRESULT RotateAzimuth(double degrees) = 0;
  virtual HRESULT Orbit(double zoomFactor, double azimuthDelta, double inclinationDelta,
                        VARIANT_BOOL clampInclination) = 0;
  virtual HRESULT ApplyModelView() = 0;
  virtual HRESULT SetViewport(LONG x, LONG y, LONG width, LONG height) = 0;
  virtual HRESULT GetViewport(LONG* x, LONG* y, LONG* width, LONG* height) = 0;
  virtual HRESULT SetColor(float red, float green, float blue) = 0;
  virtual HRESULT GetColor(float* red, float* green, float* blue) = 0;
  virtual HRESULT UpdateUpDirection() = 0;
  virtual HRESULT Recalculate() = 0;
  virtual HRESULT ZoomToExtent(IGeoEnvelope* extent) = 0;
  virtual HRESULT ZoomToSphere(IGeoPoint* centre, double radius) = 0;
  virtual HRESULT ComputeClippingPlanes(IGeoEnvelope* extent, double* nearPlane,
                                        double* farPlane, double* fovy, double* aspect) = 0;
  virtual HRESULT ComputeClippingPlanesForSphere(IGeoPoint* centre, double radius,
                                                 double* nearPlane, double* farPlane,
                                                 double* fovy, double* aspect) = 0;
  virtual HRESULT ComputeOrthoExtent(IGeoEnvelope* sceneExtent, IGeoEnvelope* viewExtent,
                                     double* pixelsPerUnit) = 0;
  virtual HRESULT GetOrthoExtent(IGeoEnvelope** extent) = 0;
  virtual HRESULT AttachToHost(ICameraHolder* holder) = 0;
  virtual HRESULT IsEnvelopeVisible(IGeoEnvelope* envelope, VARIANT_BOOL* visible) = 0;
  virtual HRESULT IsSphereVisible(IGeoPoint* centre, double radius, VARIANT_BOOL* visible) = 0;
  virtual HRESULT GetDistanceToEnvelope(IGeoEnvelope* envelope, double* distance) = 0;
  virtual HRESULT GetDistanceToSphere(IGeoPoint* centre, double radius, double* distance) = 0;
  // The second argument is not used.
  virtual HRESULT GetDistanceToPoint(IGeoPoint* point, double unused, double* distance) = 0;
  virtual HRESULT GetRayDirection(LONG x, LONG y, IGeoVector3D* direction) = 0;
  virtual HRESULT GetRayDirectionAtPoint(IGeoPoint* pixel, IGeoVector3D** direction) = 0;
  virtual HRESULT GetRay(LONG x, LONG y, IGeoRay** ray) = 0;
  virtual HRESULT Move(LONG direction, double step) = 0;
  virtual HRESULT Pan(IGeoPoint* from, IGeoPoint* to) = 0;
  virtual HRESULT LevelTarget() = 0;
  virtual HRESULT LevelObserver() = 0;
  virtual HRESULT Turn(double degrees) = 0;
  virtual HRESULT Zoom(double factor) = 0;
  virtual HRESULT ZoomToRectangle(IGeoEnvelope* rectangle) = 0;
  virtual HRESULT GetOrthoScale(double* pixelsPerUnit) = 0;
  virtual HRESULT SetKeepNearPlane(VARIANT_BOOL keep) = 0;
  virtual HRESULT GetKeepNearPlane(VARIANT_BOOL* keep) = 0;
  virtual HRESULT SetVerticalExaggeration(double factor) = 0;
  virtual HRESULT SetLocalOrigin(double x, double y, double z) = 0;
  virtual HRESULT SetupProjection(IGeoEnvelope* sceneExtent, WKSPointZ* origin) = 0;
  virtual HRESULT ApplyProjection(IGeoEnvelope* sceneExtent, WKSPointZ* origin) = 0;
  virtual HRESULT SetupPerspective(double nearPlane, double farPlane, double fovy,
                                   double aspect) = 0;
  virtual HRESULT GetStereoMode(LONG* mode) = 0;
  virtual HRESULT SetStereoMode(LONG mode) = 0;
  virtual HRESULT SetOrthoExtent(IGeoEnvelope* extent) = 0;
};

PLATFORM_INTERFACE(ICamera2, ICamera, "1B27F45F-0D7E-4C79-BFEF-2FC85C46C407"){};
PLATFORM_INTERFACE(ICamera3, ICamera2, "BE1CCF3B-0E5B-4961-B932-819071F6A445"){};

PLATFORM_INTERFACE(ICameraInternal, IUnknown, "6DF0FE84-954F-465D-B0A9-39A15EC81B79") {
  virtual HRESULT GetVerticalExaggeration(double* factor) = 0;
  virtual HRESULT GetObserverPoint(WKSPointZ* observer) = 0;
  virtual HRESULT GetTargetPoint(WKSPointZ* target) = 0;
  virtual HRESULT GetSphereVisibility(WKSPointZ* centre, double radius, VARIANT_BOOL* visible,
                                      double* distance) = 0;
};

PLATFORM_INTERFACE(IStereoCamera, IUnknown, "01259169-769C-4C6D-8F8F-96F567E8D617") {
  virtual HRESULT GetStereoEye(LONG* eye) = 0;
  virtual HRESULT SetStereoEye(LONG eye) = 0;
  virtual HRESULT GetStereoFormat(LONG* format) = 0;
  virtual HRESULT SetStereoFormat(LONG format) = 0;
  virtual HRESULT GetEyeSeparation(double* separation) = 0;
  virtual HRESULT SetEyeSeparation(double separation) = 0;
  virtual HRESULT GetStereoParallax(double* parallax) = 0;
  virtual HRESULT SetStereoParallax(double parallax) = 0;
  virtual HRESULT GetEyeOrder(LONG* order) = 0;
  virtual HRESULT SetEyeOrder(LONG order) = 0;
  // 1 when the current context has left and right buffers, 0 otherwise.
  virtual HRESULT IsStereoSupported(SHORT* supported) = 0;
};
