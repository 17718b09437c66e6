// The camera's interfaces. ICamera, ICamera2 and ICamera3 share one table: the camera
// answers all three IIDs with the same pointer (ICamera2 and ICamera3 add no operation).
//
// Coordinate system. World coordinates are right-handed, in scene units: x east, y north,
// z up. Angles are degrees at every interface, radians only inside. The azimuth is a
// compass direction in the x-y plane from +y (0) towards +x (90), in [0, 360); the camera's
// is that of the view offset (observer - target), so it points from the target to the
// observer. The inclination is the view offset's angle above the x-y plane, in [-90, 90],
// positive with the observer above the target. The roll turns the up direction about the
// line of sight, clockwise as the observer sees it (roll 90 puts up where right was). The
// view field angle spans the viewport's diagonal; the vertical field angle that OpenGL
// receives spans its height. Near and far planes are distances in front of the eye along
// the line of sight (0 < near < far), which the projection maps to OpenGL's default depth
// range, 0 at near and 1 at far; the ortho view measures depth down from the scene's top.
// The viewport is in window pixels with its origin at the lower left, as glViewport takes
// it; the pixel arguments of the picking and navigation operations count from the
// viewport's upper-left corner, x to the right and y downwards.
//
// View offset. Azimuth, inclination and the polar setters read the stored view offset,
// which UpdateUpDirection (and Recalculate) set to observer - target; SetObserver,
// SetTarget and SetViewingDistance leave it as it was. A caller that moves observer or
// target calls UpdateUpDirection before it asks for azimuth or inclination.
//
// Results. S_OK unless stated. Where a geometry object passed in fails to answer, or a new
// one cannot be made, that failure is returned (new objects: E_FAIL when creation gives
// none) and the out-argument stays null. Refused numbers change nothing.
//
// Persistence. The camera also answers IPersistStream (stream versions 1 to 3 load, 3 is
// written; IsDirty always S_OK; Load: E_FAIL for another version, and a failed read keeps
// what was read before it) and IDocumentVersionSupport (every document version, as itself:
// TRUE and a null stand-in).
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"
#include "stratix/host/wkspointz.h"

struct ICameraHolder;  // host interface (stratix/host/scene.h)

// Projection types.
inline constexpr LONG CameraProjectionPerspective = 1;
inline constexpr LONG CameraProjectionOrtho = 2;

PLATFORM_INTERFACE(ICamera, IUnknown, "84B2E242-3BED-48FE-8D76-1CA7405E5C6D") {
  // A new z-aware point: the observer (target) in perspective, the ortho view's centre
  // (x, y, 0) in ortho; left empty (NaN) while that point is empty. E_POINTER.
  virtual HRESULT GetObserver(IGeoPoint** observer) = 0;
  // Perspective: x, y, z become the observer. Ortho: x, y move the view's centre (the pan
  // follows; the observer is untouched). Either way the distance becomes |target - observer|.
  // Values are not checked. E_POINTER.
  virtual HRESULT SetObserver(IGeoPoint* observer) = 0;
  virtual HRESULT GetTarget(IGeoPoint** target) = 0;
  // Perspective: x, y, z become the target and the distance |target - observer|. Ortho:
  // exactly SetObserver. E_POINTER.
  virtual HRESULT SetTarget(IGeoPoint* target) = 0;
  // A new vector holding the up direction (not normalised); one of length 0 is first
  // recomputed by UpdateUpDirection. E_POINTER.
  virtual HRESULT GetUpDirection(IGeoVector3D** up) = 0;
  // Stored as given, not normalised (in stereo the right direction follows). E_POINTER.
  virtual HRESULT SetUpDirection(IGeoVector3D* up) = 0;
  // World units, as last stored (negative after SetViewingDistance with a negative value).
  // E_POINTER.
  virtual HRESULT GetViewingDistance(double* distance) = 0;
  // Moves the observer along the stored view offset to the distance from the target
  // (negative: to the other side); the offset keeps its length. A camera without a view
  // offset runs ZoomToExtent(null) first. Not finite: E_INVALIDARG.
  virtual HRESULT SetViewingDistance(double distance) = 0;
  // Degrees across the viewport's diagonal, in [0, 180]; 55 for a new camera. E_POINTER.
  virtual HRESULT GetViewFieldAngle(double* degrees) = 0;
  // Clamped to [0, 180] (infinities too); NaN: E_INVALIDARG. The vertical field angle
  // follows (above 179.99998 the vertical field angle turns negative, about -180).
  virtual HRESULT SetViewFieldAngle(double degrees) = 0;
  // Degrees brought into [-180, 180] by steps of 360 and stored so. E_POINTER.
  virtual HRESULT GetRollAngle(double* degrees) = 0;
  // Degrees, any finite value, stored as given; the up direction follows at the next
  // UpdateUpDirection. Not finite: E_INVALIDARG.
  virtual HRESULT SetRollAngle(double degrees) = 0;
  // CameraProjectionPerspective or CameraProjectionOrtho. E_POINTER.
  virtual HRESULT GetProjectionType(LONG* type) = 0;
  // 2 selects ortho, any other value perspective. Nothing else changes.
  virtual HRESULT SetProjectionType(LONG type) = 0;
  // Perspective: TRUE and S_OK with observer, target and an up direction of non-zero
  // length (observer on the target counts), else FALSE and S_FALSE. Ortho: whether the
  // ortho view has an extent, always S_OK. A null out-argument is skipped.
  virtual HRESULT IsDefined(VARIANT_BOOL* defined) = 0;
  // Degrees in [-90, 90] from the stored view offset over the stored distance (a sine
  // beyond +-1 counts as +-1). E_FAIL, camera unchanged, at distance 0. E_POINTER.
  virtual HRESULT GetInclination(double* degrees) = 0;
  // Clamped to [-89.9, 89.9] (infinities too); NaN: E_INVALIDARG. Moves the observer to
  // that inclination at the stored azimuth and distance; target, up and roll stay.
  virtual HRESULT SetInclination(double degrees) = 0;
  // Degrees in [0, 360) from the stored view offset; 0 when it has no horizontal part.
  // E_POINTER.
  virtual HRESULT GetAzimuth(double* degrees) = 0;
  // Degrees, any finite value (no wrapping: 450 is 90). Turns the observer about the
  // target's vertical axis, keeping horizontal length and height; a zero view offset runs
  // ZoomToExtent(null) first. Not finite: E_INVALIDARG.
  virtual HRESULT SetAzimuth(double degrees) = 0;
  // SetAzimuth(azimuth + degrees), the sum brought back by one step of 360 at most each
  // way; its result. Not finite: E_INVALIDARG.
  virtual HRESULT RotateAzimuth(double degrees) = 0;
  // Zoom (distance times zoomFactor), turn (RotateAzimuth) and tilt about the target.
  // clampInclination TRUE: the new inclination is clamped to [-89.9, 89.9]; FALSE: within
  // 0.01 of a pole it snaps to +-89.9, past a pole the azimuth and roll turn by 180 and the
  // inclination mirrors, and a camera with up z <= 0 tilts the other way. The roll reaches
  // the up direction at the next Recalculate. Not finite: E_INVALIDARG; empty observer or
  // target: E_FAIL; a failing step's result, the steps before it applied.
  virtual HRESULT Orbit(double zoomFactor, double azimuthDelta, double inclinationDelta,
                        VARIANT_BOOL clampInclination) = 0;
  // glMatrixMode(GL_MODELVIEW), identity, then gluLookAt from the observer to the target
  // with the up direction as stored, both less the local origin (in stereo both moved by
  // the eye offset of the last projection). Ortho: the identity only. S_FALSE, identity,
  // when observer, target or up is empty or observer is on the target.
  virtual HRESULT ApplyModelView() = 0;
  // Window pixels, origin lower left. Stored as given, except that a height of 0 is
  // stored as 1; width 0 and negative sizes are accepted (OpenGL refuses the latter).
  // Aspect ratio, vertical field angle and ortho scale follow.
  virtual HRESULT SetViewport(LONG x, LONG y, LONG width, LONG height) = 0;
  // The stored values (0, 0, 1, 1 for a new camera); null outs are skipped.
  virtual HRESULT GetViewport(LONG* x, LONG* y, LONG* width, LONG* height) = 0;
  // Stored, returned and persisted; nothing else reads them (0.1, 0.2, 0.4 for a new
  // camera). Not checked.
  virtual HRESULT SetColor(float red, float green, float blue) = 0;
  // Null outs are skipped.
  virtual HRESULT GetColor(float* red, float* green, float* blue) = 0;
  // The view offset becomes observer - target and the up direction the level up vector
  // (perpendicular to the line of sight, towards +z; (0, 0, 0) looking straight up or
  // down) turned by the roll; the distance is not recomputed. S_FALSE, nothing changed,
  // with an empty observer or target or the observer on the target.
  virtual HRESULT UpdateUpDirection() = 0;
  // Exactly UpdateUpDirection.
  virtual HRESULT Recalculate() = 0;
  // Perspective: the default view of the box: field angle 55, roll 0, target at its centre
  // (a NaN z counts as 0), observer at azimuth 225 and inclination 30 where the box's
  // sphere (flat sides widened, plus 20 %) fills the view. Null or empty: the target is
  // emptied (the camera becomes undefined). Ortho: the box becomes the top view's base
  // (zoom 1, no pan); null or empty makes the ortho view undefined. Always S_OK.
  virtual HRESULT ZoomToExtent(IGeoEnvelope* extent) = 0;
  // The default view of ZoomToExtent about the sphere (radius times 1.2; 1.2 for radius
  // 0), whatever the projection type; a negative radius puts the observer opposite.
  // Null centre or radius not finite: E_INVALIDARG.
  virtual HRESULT ZoomToSphere(IGeoPoint* centre, double radius) = 0;
  // fovy := the vertical field angle (degrees), aspect := width / height; then near and far
  // fitted to the box's depth range dmin..dmax along the line of sight: dmin / 1.01 and
  // dmax * 1.01. Deeper than the ratio R (dmax > R dmin), near becomes dmax / R while dmin
  // is below the maximum near distance M or dmax <= 4 R dmin; beyond, near stays and the
  // keep-near-plane flag is set (a set flag always keeps near). With the observer inside
  // (dmin <= 0): near = dmax / R, at least 1 when far > R (exactly 1 with the flag). Near 1,
  // far R for an empty box, no line of sight, a box behind the observer, or bounds that
  // give no finite planes (every z NaN included). Always finite, 0 < near < far. R, M:
  // registry (R at least 2). Any null: E_POINTER.
  virtual HRESULT ComputeClippingPlanes(IGeoEnvelope* extent, double* nearPlane,
                                        double* farPlane, double* fovy, double* aspect) = 0;
  // As ComputeClippingPlanes for the depths d - radius .. d + radius about the centre's
  // depth d; radius 0 gives near 1, far R without reading the centre. Any null: E_POINTER.
  virtual HRESULT ComputeClippingPlanesForSphere(IGeoPoint* centre, double radius,
                                                 double* nearPlane, double* farPlane,
                                                 double* fovy, double* aspect) = 0;
  // The box the ortho projection shows: the displayed x-y rectangle (the working extent
  // fitted to the viewport's aspect) and z from 0 to the scene's height + 0.1 (depth down
  // from its top; NaN z counts as 0). Without a base extent the scene extent's copy
  // becomes it. pixelsPerUnit := the ortho scale. Any null: E_POINTER.
  virtual HRESULT ComputeOrthoExtent(IGeoEnvelope* sceneExtent, IGeoEnvelope* viewExtent,
                                     double* pixelsPerUnit) = 0;
  // A new envelope of the displayed ortho extent. E_POINTER.
  virtual HRESULT GetOrthoExtent(IGeoEnvelope** extent) = 0;
  // Calls holder->SetCamera with this camera (not with null) and ignores its answer.
  // Always S_OK.
  virtual HRESULT AttachToHost(ICameraHolder* holder) = 0;
  // *visible := FALSE first. Perspective: the sphere test (IsSphereVisible) of the box's
  // circumscribed sphere, S_OK; S_FALSE with the observer on the target. Ortho: TRUE and
  // S_OK when its x-y rectangle overlaps the displayed extent (touching counts), else
  // S_FALSE; S_FALSE without a base extent. Null or empty envelope: S_FALSE. E_POINTER.
  virtual HRESULT IsEnvelopeVisible(IGeoEnvelope* envelope, VARIANT_BOOL* visible) = 0;
  // TRUE with the eye inside the sphere; FALSE for a sphere too small for its distance
  // (radius^2 / distance^2 below 1e-9, radius not 0); otherwise TRUE when the centre lies
  // within the sphere's angular radius plus half the view field angle of the line of sight
  // (a cone round the whole view); that test refreshes the stored view offset. Null
  // centre: E_INVALIDARG; null visible: E_POINTER.
  virtual HRESULT IsSphereVisible(IGeoPoint* centre, double radius, VARIANT_BOOL* visible) = 0;
  // From the observer to the box's centre (a NaN z counts as 0). Null envelope:
  // E_INVALIDARG; null distance: E_POINTER.
  virtual HRESULT GetDistanceToEnvelope(IGeoEnvelope* envelope, double* distance) = 0;
  // From the observer to the sphere's surface; 0 from inside. Any null: E_POINTER.
  virtual HRESULT GetDistanceToSphere(IGeoPoint* centre, double radius, double* distance) = 0;
  // From the observer to the point; the second argument is not used. Null point:
  // E_INVALIDARG; null distance: E_POINTER.
  virtual HRESULT GetDistanceToPoint(IGeoPoint* point, double unused, double* distance) = 0;
  // Fills the vector with the direction of the ray through the viewport pixel (x right,
  // y down): ortho (0, 0, -1); perspective the pinhole direction along the stored view
  // offset, not normalised (its forward part is the focal length in pixels). A camera
  // without such a ray (no view offset, an empty or parallel up, field angle 0) gets
  // (0, 0, 0) and E_FAIL. E_POINTER.
  virtual HRESULT GetRayDirection(LONG x, LONG y, IGeoVector3D* direction) = 0;
  // GetRayDirection for the point's x, y truncated toward zero, into a new vector; its
  // failure is returned. A coordinate that is NaN or outside LONG: E_INVALIDARG. Either
  // null: E_POINTER.
  virtual HRESULT GetRayDirectionAtPoint(IGeoPoint* pixel, IGeoVector3D** direction) = 0;
  // A new ray with GetRayDirection's direction, starting at the observer (perspective) or
  // above the displayed extent over the world point under the pixel, at
  // (zmax + 0.1) * 10 (ortho; E_FAIL without a usable scale). E_POINTER.
  virtual HRESULT GetRay(LONG x, LONG y, IGeoRay** ray) = 0;
  // Walks observer and target together by L * step, L the stored view offset's length:
  // 1 forward, 2 backward, 3 right, 4 left (horizontally); 5 down and 6 up by 3 L step
  // times the offset's slope z / h (the other way round with the observer below the
  // target). Other directions do nothing, S_OK. Step not finite: E_INVALIDARG.
  virtual HRESULT Move(LONG direction, double step) = 0;
  // Drags the scene from one viewport pixel to another (x right, y down). Ortho: the pan
  // moves by the pixel difference over the scale (E_FAIL without a usable scale,
  // E_INVALIDARG when the pan would not be finite). Perspective: the point under `from` in
  // the plane through the target comes under `to`; nothing for an undefined camera; E_FAIL
  // for a ray parallel to that plane; a failing ray's result. Either null: E_POINTER.
  virtual HRESULT Pan(IGeoPoint* from, IGeoPoint* to) = 0;
  // Target z := observer z (LevelObserver: observer z := target z); the distance follows,
  // the view offset stays. Always S_OK.
  virtual HRESULT LevelTarget() = 0;
  virtual HRESULT LevelObserver() = 0;
  // Turns the target about the observer's vertical axis, positive counter-clockwise seen
  // from above (against the azimuth); distance and view offset stay. Not finite:
  // E_INVALIDARG.
  virtual HRESULT Turn(double degrees) = 0;
  // Perspective: the stored distance times factor, then Orbit(factor, 0, 0, TRUE), whose
  // result is returned: the observer ends at factor^2 times its distance. Ortho: the zoom
  // times factor (above 1 shows more), E_INVALIDARG when that is not positive and finite.
  // Not finite: E_INVALIDARG.
  virtual HRESULT Zoom(double factor) = 0;
  // A rubber-band rectangle in viewport pixels (x right, y down): the target moves onto
  // the ray through its centre at the same distance, and the view field angle becomes twice
  // the angle from that ray to the one through (xmin, ymin). Null: E_POINTER; undefined
  // camera or parallel rays (ortho): E_FAIL; bounds NaN or outside LONG, or a rectangle
  // without extent: E_INVALIDARG. The angle is clamped as SetViewFieldAngle clamps it.
  virtual HRESULT ZoomToRectangle(IGeoEnvelope* rectangle) = 0;
  // Pixels per world unit of the ortho view as last computed: min(viewport width / W,
  // height / H) of the working extent; 1 without a base extent or where that is not
  // positive and finite. E_POINTER.
  virtual HRESULT GetOrthoScale(double* pixelsPerUnit) = 0;
  // The keep-near-plane flag (see ComputeClippingPlanes); a non-zero value also forgets
  // that the camera set the flag by itself.
  virtual HRESULT SetKeepNearPlane(VARIANT_BOOL keep) = 0;
  // TRUE once after the clipping fit set the flag, even if it was cleared since; otherwise
  // the flag. E_POINTER.
  virtual HRESULT GetKeepNearPlane(VARIANT_BOOL* keep) = 0;
  // The scene's height factor: the target's z is scaled by factor / old (not from 0) and
  // the observer keeps its height above the target; with an empty observer or target only
  // the factor is stored. Not finite: E_INVALIDARG.
  virtual HRESULT SetVerticalExaggeration(double factor) = 0;
  // World units subtracted from eye and centre by ApplyModelView. Not finite: E_INVALIDARG.
  virtual HRESULT SetLocalOrigin(double x, double y, double z) = 0;
  // The frame's projection: GL_PROJECTION loaded with the identity, then the perspective
  // fitted to the scene box (gluPerspective, or the stereo frustum) or the ortho view (box
  // less *origin, the scene's top at depth 0), then the viewport (split side by side in
  // stereo mode 2 with format 3). A fit that fails leaves the identity. Null, empty or
  // unreadable box: S_OK, no OpenGL call. Ortho with a null or non-finite origin:
  // E_INVALIDARG, no OpenGL call.
  virtual HRESULT SetupProjection(IGeoEnvelope* sceneExtent, WKSPointZ* origin) = 0;
  // The projection alone, multiplied onto the current matrix: perspective through
  // gluPerspective (always mono, no viewport, origin not read), ortho with its viewport.
  // Null or empty box: S_OK, no OpenGL call; ortho with a bad origin: E_INVALIDARG.
  virtual HRESULT ApplyProjection(IGeoEnvelope* sceneExtent, WKSPointZ* origin) = 0;
  // GL_PROJECTION := identity, then gluPerspective(fovy degrees, aspect, near, far) (in
  // stereo the eye's off-axis frustum; one glFrustum would refuse leaves the identity),
  // then the viewport. Any value not finite: E_INVALIDARG before any OpenGL call.
  virtual HRESULT SetupPerspective(double nearPlane, double farPlane, double fovy,
                                   double aspect) = 0;
  // 1 mono (new camera); any other value stereo, 2 with stereo format 3 splitting the
  // viewport side by side. Stored as given. E_POINTER.
  virtual HRESULT GetStereoMode(LONG* mode) = 0;
  virtual HRESULT SetStereoMode(LONG mode) = 0;
  // Makes the box the displayed ortho extent: the pan moves to its centre and the zoom
  // scales by the ratio of the widths; the projection then keeps the base extent instead of
  // taking it anew from the scene. Null, not finite, width not positive or ymin > ymax:
  // E_INVALIDARG; a displayed extent without a positive finite width: S_FALSE (neither
  // changes the view).
  virtual HRESULT SetOrthoExtent(IGeoEnvelope* extent) = 0;
};

PLATFORM_INTERFACE(ICamera2, ICamera, "1B27F45F-0D7E-4C79-BFEF-2FC85C46C407"){};
PLATFORM_INTERFACE(ICamera3, ICamera2, "BE1CCF3B-0E5B-4961-B932-819071F6A445"){};

// The camera's fields as other library objects read them.
PLATFORM_INTERFACE(ICameraInternal, IUnknown, "6DF0FE84-954F-465D-B0A9-39A15EC81B79") {
  // The factor of SetVerticalExaggeration (1 for a new camera). E_POINTER.
  virtual HRESULT GetVerticalExaggeration(double* factor) = 0;
  // The observer (target) field as stored, whatever the projection type. E_POINTER.
  virtual HRESULT GetObserverPoint(WKSPointZ* observer) = 0;
  virtual HRESULT GetTargetPoint(WKSPointZ* target) = 0;
  // IsSphereVisible's test for the centre, and the distance from the observer to the
  // sphere's surface (0 inside). Any null: E_POINTER.
  virtual HRESULT GetSphereVisibility(WKSPointZ* centre, double radius, VARIANT_BOOL* visible,
                                      double* distance) = 0;
};

// The stereo settings, read by the next projection and model-view calls; the host renders
// once per eye, switching the eye between the passes. Getters: E_POINTER for null.
PLATFORM_INTERFACE(IStereoCamera, IUnknown, "01259169-769C-4C6D-8F8F-96F567E8D617") {
  // 1 left (new camera), any other value right. Stored as given.
  virtual HRESULT GetStereoEye(LONG* eye) = 0;
  virtual HRESULT SetStereoEye(LONG eye) = 0;
  // 3 side by side (half-width frustum), any other value the whole viewport (1 for a new
  // camera). Stored as given.
  virtual HRESULT GetStereoFormat(LONG* format) = 0;
  virtual HRESULT SetStereoFormat(LONG format) = 0;
  // Factor of the eye displacement along the right direction, 3 % of the view's
  // half-height at the target distance per unit (2 for a new camera). Not finite:
  // E_INVALIDARG.
  virtual HRESULT GetEyeSeparation(double* separation) = 0;
  virtual HRESULT SetEyeSeparation(double separation) = 0;
  // Convergence: 10 parallel view axes (new camera); below 10 they meet at distance
  // D * 10 / (10 - parallax), at the target for 0. Not finite: E_INVALIDARG.
  virtual HRESULT GetStereoParallax(double* parallax) = 0;
  virtual HRESULT SetStereoParallax(double parallax) = 0;
  // Side by side only: 1 puts the left eye in the left half (new camera), any other value
  // swaps the halves. Stored as given.
  virtual HRESULT GetEyeOrder(LONG* order) = 0;
  virtual HRESULT SetEyeOrder(LONG order) = 0;
  // 1 when the current OpenGL context has left and right buffers, 0 otherwise (not
  // VARIANT_TRUE). E_POINTER.
  virtual HRESULT IsStereoSupported(SHORT* supported) = 0;
};
