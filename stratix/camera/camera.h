// The viewer's camera: observer, target, up direction, field of view, projection type
// (perspective or orthographic top view), viewport, stereo settings and the ortho view.
// The operations are split by concern over camera_*.cpp.
#pragma once

#include "platform/com.h"
#include "camera/camera_math.h"
#include "camera/camera_settings.h"
#include "stratix/host/bounding_box.h"
#include "stratix/host/geometry.h"
#include "stratix/host/wkspointz.h"
#include "stratix/interfaces/camera.h"
#include "stratix/interfaces/classes.h"
#include "stratix/interfaces/document_version.h"
#include "module/diagnostics.h"
#include "module/unknown.h"

namespace stratix {

// What the camera's refusals name (module/diagnostics.h).
inline constexpr RefusalSource kCameraCalls{"Camera", &IID_ICamera};
inline constexpr RefusalSource kStereoCameraCalls{"Camera", &IID_IStereoCamera};
inline constexpr RefusalSource kCameraPersistence{"Camera", &IID_IPersistStream};

class Camera final : public Unknown,
                     public ICamera3,
                     public ICameraInternal,
                     public IStereoCamera,
                     public IPersistStream,
                     public IDocumentVersionSupport {
 public:
  explicit Camera(IUnknown* outer);
  ~Camera() override;

  STRATIX_DELEGATE_IUNKNOWN

  // Identity (camera.cpp). GetClassID also answers IPersist::GetClassID.
  const OLECHAR* GetClassName() override { return u"Camera"; }
  HRESULT GetClassID(CLSID* clsid) override;

  // ---- ICamera / ICamera2 / ICamera3 ----
  // State (camera_state.cpp).
  HRESULT GetObserver(IGeoPoint** observer) override;
  HRESULT SetObserver(IGeoPoint* observer) override;
  HRESULT GetTarget(IGeoPoint** target) override;
  HRESULT SetTarget(IGeoPoint* target) override;
  HRESULT GetUpDirection(IGeoVector3D** up) override;
  HRESULT SetUpDirection(IGeoVector3D* up) override;
  HRESULT GetViewingDistance(double* distance) override;
  HRESULT GetViewFieldAngle(double* degrees) override;
  HRESULT GetRollAngle(double* degrees) override;
  HRESULT SetRollAngle(double degrees) override;
  HRESULT GetProjectionType(LONG* type) override;
  HRESULT SetProjectionType(LONG type) override;
  HRESULT IsDefined(VARIANT_BOOL* defined) override;
  HRESULT SetColor(float red, float green, float blue) override;
  HRESULT GetColor(float* red, float* green, float* blue) override;
  HRESULT AttachToHost(ICameraHolder* holder) override;

  // Orientation (camera_orientation.cpp).
  HRESULT GetInclination(double* degrees) override;
  HRESULT SetInclination(double degrees) override;
  HRESULT GetAzimuth(double* degrees) override;
  HRESULT SetAzimuth(double degrees) override;
  HRESULT UpdateUpDirection() override;
  HRESULT Recalculate() override;

  // Projection, viewport and clipping planes (camera_projection.cpp).
  HRESULT SetViewFieldAngle(double degrees) override;
  HRESULT ApplyModelView() override;
  HRESULT SetViewport(LONG x, LONG y, LONG width, LONG height) override;
  HRESULT GetViewport(LONG* x, LONG* y, LONG* width, LONG* height) override;
  HRESULT ComputeClippingPlanes(IGeoEnvelope* extent, double* nearPlane, double* farPlane,
                                double* fovy, double* aspect) override;
  HRESULT ComputeClippingPlanesForSphere(IGeoPoint* centre, double radius, double* nearPlane,
                                         double* farPlane, double* fovy,
                                         double* aspect) override;
  HRESULT SetKeepNearPlane(VARIANT_BOOL keep) override;
  HRESULT GetKeepNearPlane(VARIANT_BOOL* keep) override;
  HRESULT SetLocalOrigin(double x, double y, double z) override;
  HRESULT SetupProjection(IGeoEnvelope* sceneExtent, WKSPointZ* origin) override;
  HRESULT ApplyProjection(IGeoEnvelope* sceneExtent, WKSPointZ* origin) override;
  HRESULT SetupPerspective(double nearPlane, double farPlane, double fovy,
                           double aspect) override;

  // Navigation (camera_framing.cpp, camera_orbit.cpp, camera_walk.cpp).
  HRESULT SetViewingDistance(double distance) override;
  HRESULT RotateAzimuth(double degrees) override;
  HRESULT Orbit(double zoomFactor, double azimuthDelta, double inclinationDelta,
                VARIANT_BOOL clampInclination) override;
  HRESULT ZoomToExtent(IGeoEnvelope* extent) override;
  HRESULT ZoomToSphere(IGeoPoint* centre, double radius) override;
  HRESULT Move(LONG direction, double step) override;
  HRESULT Pan(IGeoPoint* from, IGeoPoint* to) override;
  HRESULT LevelTarget() override;
  HRESULT LevelObserver() override;
  HRESULT Turn(double degrees) override;
  HRESULT Zoom(double factor) override;
  HRESULT ZoomToRectangle(IGeoEnvelope* rectangle) override;
  HRESULT SetVerticalExaggeration(double factor) override;

  // Screen and world mapping (camera_mapping.cpp).
  HRESULT IsEnvelopeVisible(IGeoEnvelope* envelope, VARIANT_BOOL* visible) override;
  HRESULT IsSphereVisible(IGeoPoint* centre, double radius, VARIANT_BOOL* visible) override;
  HRESULT GetDistanceToEnvelope(IGeoEnvelope* envelope, double* distance) override;
  HRESULT GetDistanceToSphere(IGeoPoint* centre, double radius, double* distance) override;
  HRESULT GetDistanceToPoint(IGeoPoint* point, double unused, double* distance) override;
  HRESULT GetRayDirection(LONG x, LONG y, IGeoVector3D* direction) override;
  HRESULT GetRayDirectionAtPoint(IGeoPoint* pixel, IGeoVector3D** direction) override;
  HRESULT GetRay(LONG x, LONG y, IGeoRay** ray) override;

  // Orthographic view (camera_ortho.cpp).
  HRESULT ComputeOrthoExtent(IGeoEnvelope* sceneExtent, IGeoEnvelope* viewExtent,
                             double* pixelsPerUnit) override;
  HRESULT GetOrthoExtent(IGeoEnvelope** extent) override;
  HRESULT GetOrthoScale(double* pixelsPerUnit) override;
  HRESULT SetOrthoExtent(IGeoEnvelope* extent) override;

  // Stereo mode of ICamera3 (camera_stereo.cpp).
  HRESULT GetStereoMode(LONG* mode) override;
  HRESULT SetStereoMode(LONG mode) override;

  // ---- ICameraInternal ----
  HRESULT GetVerticalExaggeration(double* factor) override;  // camera_state.cpp
  HRESULT GetObserverPoint(WKSPointZ* observer) override;    // camera_state.cpp
  HRESULT GetTargetPoint(WKSPointZ* target) override;        // camera_state.cpp
  HRESULT GetSphereVisibility(WKSPointZ* centre, double radius, VARIANT_BOOL* visible,
                              double* distance) override;  // camera_mapping.cpp

  // ---- IStereoCamera (camera_stereo.cpp) ----
  HRESULT GetStereoEye(LONG* eye) override;
  HRESULT SetStereoEye(LONG eye) override;
  HRESULT GetStereoFormat(LONG* format) override;
  HRESULT SetStereoFormat(LONG format) override;
  HRESULT GetEyeSeparation(double* separation) override;
  HRESULT SetEyeSeparation(double separation) override;
  HRESULT GetStereoParallax(double* parallax) override;
  HRESULT SetStereoParallax(double parallax) override;
  HRESULT GetEyeOrder(LONG* order) override;
  HRESULT SetEyeOrder(LONG order) override;
  HRESULT IsStereoSupported(SHORT* supported) override;

  // ---- IPersistStream and IDocumentVersionSupport (camera_persistence.cpp) ----
  HRESULT IsDirty() override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;
  HRESULT SupportsDocumentVersion(LONG documentVersion, VARIANT_BOOL* supported) override;
  HRESULT GetObjectForDocumentVersion(LONG documentVersion, IUnknown** standIn) override;

  // The library's own camera behind an interface pointer, recognised without a query by
  // its interface tables (module/interface_table.h): the camera when `object` is a camera
  // of this module reached through ICamera, ICamera2, ICamera3 or its IUnknown identity
  // and not aggregated, otherwise null (ask it through QueryInterface then). The caller's
  // reference keeps it alive.
  static Camera* FromInterface(IUnknown* object);
  // SetObserver, SetTarget and SetOrthoExtent on values already read (x and y from
  // QueryCoords, z from GetZ; an envelope's six bounds), as the library's keyframes hand
  // them to its own camera. The ortho view takes x and y of an observer or target.
  void SetObserverAt(const WKSPointZ& observer);
  void SetTargetAt(const WKSPointZ& target);
  HRESULT SetOrthoExtentTo(const BoundingBox& extent);
  // What IsDefined and GetVerticalExaggeration answer, for the library's keyframes.
  bool Defined() const {
    if (IsOrtho()) return orthoExtentValid_ != VARIANT_FALSE;
    return !observer_.IsEmpty() && !target_.IsEmpty() && !upDirection_.IsEmpty() &&
           !camera_math::IsZeroLength(upDirection_);
  }
  double VerticalExaggeration() const { return verticalExaggeration_; }

  // Derived and configured values that no interface reports (for the library's tests).
  // The two depth-buffer settings as read from the registry at construction:
  double FarOverNearRatio() const { return farOverNearRatio_; }
  double MaximumNearDistance() const { return maximumNearDistance_; }
  // The field of view across the viewport height, and width / height:
  double VerticalFieldAngle() const { return verticalFieldAngle_; }
  double AspectRatio() const { return aspectRatio_; }

 protected:
  IUnknown* FindInterface(REFIID iid) override;

 private:
  // This camera as its own ICamera3: operations that call other operations of the
  // camera go through the interface table.
  ICamera3* Self() { return this; }
  bool IsOrtho() const { return projectionType_ == CameraProjectionOrtho; }

  void ReadSettings();              // camera_settings.cpp
  void RecomputeVerticalFieldAngle();  // camera_projection.cpp
  void RecomputeRightDirection();   // camera_orientation.cpp
  // Stores observer + offset as the observer, offset as the view offset and its length
  // as the viewing distance (camera_orientation.cpp).
  void PlaceObserverAt(const WKSPointZ& offset);
  // The default view of a sphere of radius r about the target (camera_framing.cpp).
  void FrameTarget(double r);
  // Ortho view helpers (camera_ortho.cpp).
  // rebuilt (when given) tells whether W was rebuilt (and D fitted to it); baseNotEmpty
  // tells that B is known not to be empty, so it need not be asked.
  double UpdateOrthoScale(bool* rebuilt = nullptr, bool baseNotEmpty = false);
  void RebuildWorkingExtent();
  void FitDisplayedExtent();
  void FitDisplayedExtentTo(const BoundingBox& working);  // W's bounds as read
  void SetBaseExtentFromScene(IGeoEnvelope* extent);
  // How the orthographic projection renewed the base extent from the scene in place
  // (RefreshBaseExtentInPlace).
  enum class BaseRefresh {
    kNone,       // not in place: the base extent is kept, or released to be copied anew
    kRefilled,   // refilled with the scene's bounds: W, the scale and D are computed again
    kUnchanged,  // the last refill's bounds and inputs: W, the scale and D are as it left them
  };
  // ComputeOrthoExtent's work: the base extent taken from the scene when there is none
  // (or measured again after a refill), the displayed extent fitted, and the view box it
  // hands out (x and y of the displayed extent, depth 0 at the scene's top) with the
  // ortho scale.
  HRESULT OrthoViewBox(IGeoEnvelope* sceneExtent, BoundingBox& view, double& pixelsPerUnit,
                       BaseRefresh base = BaseRefresh::kNone);
  // The base extent taken anew from a scene extent that is not empty, without a new
  // object: where both are of the framework's envelope class (the working extent's,
  // recognised by the interface table, module/interface_table.h) the scene's CopyTo
  // gives the base extent exactly the bounds a GetCopy would (kRefilled); where the
  // scene's bounds and every input of the rebuild (zoom, pan, viewport, validity) are
  // those the last refill left, with the scale, the displayed extent and the centre it
  // computed, a refill would compute all of it again and nothing is done (kUnchanged).
  // kNone (nothing done) otherwise.
  BaseRefresh RefreshBaseExtentInPlace(IGeoEnvelope* sceneExtent);
  // Notes what a refill with these scene bounds left, for the next frame's comparison.
  void NoteRefill(const BoundingBox& sceneBounds);
  // OpenGL set-up (camera_projection.cpp, camera_stereo.cpp, camera_gl_ortho.cpp).
  // The perspective (mono) or the stereo frustum on the loaded projection matrix.
  void LoadPerspective(double nearPlane, double farPlane, double fovy, double aspect);
  // The off-axis frustum of the current eye; also computes that eye's offset.
  void LoadStereoFrustum(double nearPlane, double farPlane, double fovy, double aspect);
  // glViewport for the current eye (split side by side in stereo mode 2, format 3).
  void ApplyViewport();
  // The orthographic projection of the ortho view for a non-empty scene extent.
  void ApplyOrthoProjection(IGeoEnvelope* sceneExtent, const WKSPointZ& origin);
  // A getter's answer (camera_state.cpp, camera_stereo.cpp): E_POINTER for no
  // out-argument, else S_OK with the value.
  template <class T>
  static HRESULT ReturnField(const T& value, T* out) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }
  // Shared by state, projection, navigation and mapping (camera_mapping.cpp): a
  // coordinate truncated toward zero to a pixel (false when it is not a number or lies
  // outside LONG), a point's x, y and z (*p written only when all three are read; the
  // point's failure is returned), and the sphere test of the visibility queries
  // (distance: from the eye to the sphere's surface, 0 inside).
  static bool ToPixel(double coordinate, LONG* pixel);
  static HRESULT ReadPointZ(IGeoPoint* point, WKSPointZ* p) {
    double x = 0, y = 0, z = 0;
    HRESULT hr = point->QueryCoords(&x, &y);
    if (SUCCEEDED(hr)) hr = point->GetZ(&z);
    if (FAILED(hr)) return hr;
    *p = {x, y, z};
    return S_OK;
  }
  bool SphereInView(const WKSPointZ& centre, double radius, double* distance);

  // Fields, in this order (the camera's own state; see the class comment).
  double rollAngle_ = 0;
  double viewFieldAngle_ = 55.0;
  double verticalFieldAngle_ = 0;
  double aspectRatio_ = 0;
  WKSPointZ upDirection_;  // empty
  WKSPointZ observer_;     // empty
  WKSPointZ target_;       // empty
  WKSPointZ orthoCentre_;  // empty
  WKSPointZ probePoint_{0, 0, 0};
  double viewingDistance_ = 0;
  WKSPointZ rightDirection_{0, 0, 0};
  WKSPointZ eyeOffset_{0, 0, 0};
  double eyeSeparation_ = 2.0;
  double stereoParallax_ = 10.0;
  LONG eyeOrder_ = 1;
  double orthoZoom_ = 1.0;
  double orthoPanX_ = 0;
  double orthoPanY_ = 0;
  double orthoScale_ = 1.0;
  double verticalExaggeration_ = 1.0;
  WKSPointZ localOrigin_{0, 0, 0};
  ComPtr<IGeoEnvelope> baseOrthoExtent_;
  ComPtr<IGeoEnvelope> workingOrthoExtent_;  // released before the base extent
  double farOverNearRatio_ = kDefaultFarOverNearRatio;
  double maximumNearDistance_ = kDefaultMaximumNearDistance;
  VARIANT_BOOL keepNearPlane_ = VARIANT_FALSE;
  int16_t keepNearPlaneLatch_ = 0;
  VARIANT_BOOL orthoExtentValid_ = VARIANT_FALSE;
  LONG stereoEye_ = 1;
  LONG stereoMode_ = 1;
  LONG stereoFormat_ = 1;
  LONG projectionType_ = CameraProjectionPerspective;
  LONG viewportX_ = 0;
  LONG viewportY_ = 0;
  LONG viewportWidth_ = 1;
  LONG viewportHeight_ = 1;
  float red_ = 0.1f;
  float green_ = 0.2f;
  float blue_ = 0.4f;
  BoundingBox displayed_;  // the displayed ortho extent
  bool refreshBaseExtent_ = true;
  WKSPointZ viewOffset_{0, 0, 0};
  // What the last in-place refill of the base extent left (RefreshBaseExtentInPlace):
  // the base extent it refilled (held, so that no other can take its address), the scene
  // bounds it took, the inputs of the rebuild and its results.
  struct OrthoRefill {
    ComPtr<IGeoEnvelope> base;
    BoundingBox scene;
    double zoom = 0, panX = 0, panY = 0, scale = 0;
    LONG width = 0, height = 0;
    VARIANT_BOOL valid = VARIANT_FALSE;
    BoundingBox displayed;
    WKSPointZ centre;
  };
  OrthoRefill lastRefill_;
  // What GetRay hands its rays' direction and origin in (made by the first GetRay).
  ComPtr<IGeoVector3D> rayDirection_;
  ComPtr<IGeoPoint> rayOrigin_;
};

}  // namespace stratix
