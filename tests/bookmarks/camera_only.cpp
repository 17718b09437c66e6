/*
 * Wraps an existing camera in a second COM object, so that code under test can be handed a camera
 * with a narrower set of interfaces. Reference counting and QueryInterface come from the
 * TestObject base; the methods here pass their arguments to the inner camera and return its
 * HRESULT unchanged. The view itself lives in the inner camera, so a change made through the
 * wrapper shows on the inner camera and the other way round. The wrapper's own state is one flag,
 * fixed at construction, which makes three getters fail before they reach the inner camera.
 */
#include "camera_only.h"

#include "support/test_object.h"

namespace bookmark_test {

namespace {

// TestObject's template arguments name the interfaces the object implements. A method added to one
// of them needs a forwarder here, or the class stays abstract and the new-expression in CameraOnly
// no longer compiles.
class CameraOnlyObject final : public test_support::TestObject<ICamera3, ICamera2, ICamera> {
 public:
  // The inner camera must not be null: the forwarders dereference it without a check.
  CameraOnlyObject(ICamera3* inner, bool failGeometry) : inner_(inner), fail_(failGeometry) {}

  // With the flag set, the call returns E_FAIL without touching *p, so a caller sees whatever its
  // pointer held before. SetObserver still works then, which lets a test place a camera whose
  // points cannot be read back.
  HRESULT GetObserver(IGeoPoint** p) override { return fail_ ? E_FAIL : inner_->GetObserver(p); }
  HRESULT SetObserver(IGeoPoint* p) override { return inner_->SetObserver(p); }
  HRESULT GetTarget(IGeoPoint** p) override { return fail_ ? E_FAIL : inner_->GetTarget(p); }
  HRESULT SetTarget(IGeoPoint* p) override { return inner_->SetTarget(p); }
  // Not tied to the flag, although it hands out an object too: only the observer, the target and
  // the ortho extent fail.
  HRESULT GetUpDirection(IGeoVector3D** v) override { return inner_->GetUpDirection(v); }
  HRESULT SetUpDirection(IGeoVector3D* v) override { return inner_->SetUpDirection(v); }
  // The plain numbers (distance, angles, projection type) stay readable with the flag set, so a
  // caller can get these and still fail on the points.
  HRESULT GetViewingDistance(double* d) override { return inner_->GetViewingDistance(d); }
  HRESULT SetViewingDistance(double d) override { return inner_->SetViewingDistance(d); }
  HRESULT GetViewFieldAngle(double* a) override { return inner_->GetViewFieldAngle(a); }
  HRESULT SetViewFieldAngle(double a) override { return inner_->SetViewFieldAngle(a); }
  HRESULT GetRollAngle(double* a) override { return inner_->GetRollAngle(a); }
  HRESULT SetRollAngle(double a) override { return inner_->SetRollAngle(a); }
  HRESULT GetProjectionType(LONG* t) override { return inner_->GetProjectionType(t); }
  HRESULT SetProjectionType(LONG t) override { return inner_->SetProjectionType(t); }
  HRESULT IsDefined(VARIANT_BOOL* d) override { return inner_->IsDefined(d); }
  HRESULT GetInclination(double* a) override { return inner_->GetInclination(a); }
  HRESULT SetInclination(double a) override { return inner_->SetInclination(a); }
  HRESULT GetAzimuth(double* a) override { return inner_->GetAzimuth(a); }
  HRESULT SetAzimuth(double a) override { return inner_->SetAzimuth(a); }
  HRESULT RotateAzimuth(double a) override { return inner_->RotateAzimuth(a); }
  HRESULT Orbit(double z, double a, double i, VARIANT_BOOL c) override {
    return inner_->Orbit(z, a, i, c);
  }
  HRESULT ApplyModelView() override { return inner_->ApplyModelView(); }
  HRESULT SetViewport(LONG x, LONG y, LONG w, LONG h) override {
    return inner_->SetViewport(x, y, w, h);
  }
  HRESULT GetViewport(LONG* x, LONG* y, LONG* w, LONG* h) override {
    return inner_->GetViewport(x, y, w, h);
  }
  HRESULT SetColor(float r, float g, float b) override { return inner_->SetColor(r, g, b); }
  HRESULT GetColor(float* r, float* g, float* b) override { return inner_->GetColor(r, g, b); }
  HRESULT UpdateUpDirection() override { return inner_->UpdateUpDirection(); }
  HRESULT Recalculate() override { return inner_->Recalculate(); }
  HRESULT ZoomToExtent(IGeoEnvelope* e) override { return inner_->ZoomToExtent(e); }
  HRESULT ZoomToSphere(IGeoPoint* c, double r) override { return inner_->ZoomToSphere(c, r); }
  HRESULT ComputeClippingPlanes(IGeoEnvelope* e, double* n, double* f, double* fovy,
                                double* aspect) override {
    return inner_->ComputeClippingPlanes(e, n, f, fovy, aspect);
  }
  HRESULT ComputeClippingPlanesForSphere(IGeoPoint* c, double r, double* n, double* f,
                                         double* fovy, double* aspect) override {
    return inner_->ComputeClippingPlanesForSphere(c, r, n, f, fovy, aspect);
  }
  // Both envelopes are passed in by the caller rather than handed out, so this one forwards
  // whatever the flag says.
  HRESULT ComputeOrthoExtent(IGeoEnvelope* s, IGeoEnvelope* v, double* p) override {
    return inner_->ComputeOrthoExtent(s, v, p);
  }
  HRESULT GetOrthoExtent(IGeoEnvelope** e) override {
    // The third getter under the flag. It covers orthographic mode, where a view is described by
    // its extent rather than by observer and target.
    return fail_ ? E_FAIL : inner_->GetOrthoExtent(e);
  }
  HRESULT AttachToHost(ICameraHolder* h) override { return inner_->AttachToHost(h); }
  HRESULT IsEnvelopeVisible(IGeoEnvelope* e, VARIANT_BOOL* v) override {
    return inner_->IsEnvelopeVisible(e, v);
  }
  HRESULT IsSphereVisible(IGeoPoint* c, double r, VARIANT_BOOL* v) override {
    return inner_->IsSphereVisible(c, r, v);
  }
  HRESULT GetDistanceToEnvelope(IGeoEnvelope* e, double* d) override {
    return inner_->GetDistanceToEnvelope(e, d);
  }
  HRESULT GetDistanceToSphere(IGeoPoint* c, double r, double* d) override {
    return inner_->GetDistanceToSphere(c, r, d);
  }
  HRESULT GetDistanceToPoint(IGeoPoint* p, double u, double* d) override {
    return inner_->GetDistanceToPoint(p, u, d);
  }
  HRESULT GetRayDirection(LONG x, LONG y, IGeoVector3D* d) override {
    return inner_->GetRayDirection(x, y, d);
  }
  HRESULT GetRayDirectionAtPoint(IGeoPoint* p, IGeoVector3D** d) override {
    return inner_->GetRayDirectionAtPoint(p, d);
  }
  HRESULT GetRay(LONG x, LONG y, IGeoRay** r) override { return inner_->GetRay(x, y, r); }
  HRESULT Move(LONG d, double s) override { return inner_->Move(d, s); }
  HRESULT Pan(IGeoPoint* f, IGeoPoint* t) override { return inner_->Pan(f, t); }
  HRESULT LevelTarget() override { return inner_->LevelTarget(); }
  HRESULT LevelObserver() override { return inner_->LevelObserver(); }
  HRESULT Turn(double d) override { return inner_->Turn(d); }
  HRESULT Zoom(double f) override { return inner_->Zoom(f); }
  HRESULT ZoomToRectangle(IGeoEnvelope* r) override { return inner_->ZoomToRectangle(r); }
  HRESULT GetOrthoScale(double* s) override { return inner_->GetOrthoScale(s); }
  HRESULT SetKeepNearPlane(VARIANT_BOOL k) override { return inner_->SetKeepNearPlane(k); }
  HRESULT GetKeepNearPlane(VARIANT_BOOL* k) override { return inner_->GetKeepNearPlane(k); }
  // The factor reaches the inner camera and takes effect there, yet it cannot be read back through
  // the wrapper, which does not answer ICameraInternal.
  HRESULT SetVerticalExaggeration(double f) override { return inner_->SetVerticalExaggeration(f); }
  HRESULT SetLocalOrigin(double x, double y, double z) override {
    return inner_->SetLocalOrigin(x, y, z);
  }
  HRESULT SetupProjection(IGeoEnvelope* e, WKSPointZ* o) override {
    return inner_->SetupProjection(e, o);
  }
  HRESULT ApplyProjection(IGeoEnvelope* e, WKSPointZ* o) override {
    return inner_->ApplyProjection(e, o);
  }
  HRESULT SetupPerspective(double n, double f, double fovy, double aspect) override {
    // Four doubles in a row: a swapped pair would still compile, so keep the order of the
    // interface when editing forwarders like this one.
    return inner_->SetupPerspective(n, f, fovy, aspect);
  }
  HRESULT GetStereoMode(LONG* m) override { return inner_->GetStereoMode(m); }
  HRESULT SetStereoMode(LONG m) override { return inner_->SetStereoMode(m); }
  HRESULT SetOrthoExtent(IGeoEnvelope* e) override { return inner_->SetOrthoExtent(e); }

 private:
  // Private, so the object can be neither placed on the stack nor deleted from outside; its life
  // ends through Release.
  ~CameraOnlyObject() = default;

  ComPtr<ICamera3> inner_;
  // Set once and never changed, so a wrapper's three getters fail on each call or on none. To see
  // both behaviours on one camera, wrap it twice.
  bool fail_;
};

}  // namespace

ComPtr<ICamera3> CameraOnly(ICamera3* inner, bool failGeometry) {
  // The new object starts with one reference, and adopt takes that one over instead of adding
  // another, so the returned pointer is the sole owner.
  return ComPtr<ICamera3>::adopt(new CameraOnlyObject(inner, failGeometry));
}

}  // namespace bookmark_test
