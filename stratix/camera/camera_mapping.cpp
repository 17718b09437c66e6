// Screen and world mapping: visibility, distances and pick rays. These operations answer
// E_NOTIMPL in this build.
#include "stratix/camera/camera.h"

namespace stratix {

HRESULT Camera::IsEnvelopeVisible(IGeoEnvelope*, VARIANT_BOOL*) { return E_NOTIMPL; }

HRESULT Camera::IsSphereVisible(IGeoPoint*, double, VARIANT_BOOL*) { return E_NOTIMPL; }

HRESULT Camera::GetDistanceToEnvelope(IGeoEnvelope*, double*) { return E_NOTIMPL; }

HRESULT Camera::GetDistanceToSphere(IGeoPoint*, double, double*) { return E_NOTIMPL; }

HRESULT Camera::GetDistanceToPoint(IGeoPoint*, double, double*) { return E_NOTIMPL; }

HRESULT Camera::GetRayDirection(LONG, LONG, IGeoVector3D*) { return E_NOTIMPL; }

HRESULT Camera::GetRayDirectionAtPoint(IGeoPoint*, IGeoVector3D**) { return E_NOTIMPL; }

HRESULT Camera::GetRay(LONG, LONG, IGeoRay**) { return E_NOTIMPL; }

HRESULT Camera::GetSphereVisibility(WKSPointZ*, double, VARIANT_BOOL*, double*) {
  return E_NOTIMPL;
}

}  // namespace stratix
