// The orthographic top view: the base extent B taken from the scene, the working extent W
// (B zoomed about its centre and moved by the pan), the displayed extent D (W fitted to
// the viewport's aspect), the ortho scale (pixels per world unit) and the operations that
// read and set the displayed box.
#include "camera/camera.h"

#include "obcore/obcore.h"
#include "camera/ortho_math.h"
#include "module/interface_table.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace stratix {

// s for the current state, stored and returned: W rebuilt and measured against the
// viewport when a non-empty base extent exists, else 1.
double Camera::UpdateOrthoScale(bool* rebuilt, bool baseNotEmpty) {
  double s = 1.0;
  const bool rebuild = baseOrthoExtent_ && (baseNotEmpty || !IsNullOrEmpty(baseOrthoExtent_.get()));
  if (rebuilt) *rebuilt = rebuild;
  if (rebuild) {
    RebuildWorkingExtent();
    double width = std::numeric_limits<double>::quiet_NaN();
    double height = width;
    if (workingOrthoExtent_) {
      workingOrthoExtent_->GetWidth(&width);
      workingOrthoExtent_->GetHeight(&height);
    }
    s = ortho_math::PixelsPerUnit(viewportWidth_, viewportHeight_, width, height);
  }
  orthoScale_ = s;
  return s;
}

// W = B zoomed about its centre and moved by the pan; C = W's centre; D refitted.
void Camera::RebuildWorkingExtent() {
  if (!baseOrthoExtent_ || !workingOrthoExtent_) return;
  baseOrthoExtent_->CopyTo(workingOrthoExtent_.get());
  workingOrthoExtent_->Expand(orthoZoom_, orthoZoom_, VARIANT_TRUE);
  workingOrthoExtent_->Offset(orthoPanX_, orthoPanY_);
  BoundingBox w;
  const HRESULT read = workingOrthoExtent_->QueryCoords(&w.xmin, &w.ymin, &w.xmax, &w.ymax);
  orthoCentre_ = {(w.xmin + w.xmax) * 0.5, (w.ymin + w.ymax) * 0.5, 0};
  // Fit D to the W just read (FitDisplayedExtent would read the same bounds again).
  if (orthoExtentValid_ != VARIANT_FALSE && SUCCEEDED(read)) FitDisplayedExtentTo(w);
}

// D's x-y rectangle := W widened on one axis to the viewport's aspect ratio. An empty
// working extent (bounds not finite) leaves D as it was.
void Camera::FitDisplayedExtent() {
  if (orthoExtentValid_ == VARIANT_FALSE || !workingOrthoExtent_) return;
  BoundingBox w;
  if (FAILED(workingOrthoExtent_->QueryCoords(&w.xmin, &w.ymin, &w.xmax, &w.ymax))) return;
  FitDisplayedExtentTo(w);
}

void Camera::FitDisplayedExtentTo(const BoundingBox& w) {
  if (!ortho_math::IsFiniteInPlan(w)) return;
  const BoundingBox d = ortho_math::FitToViewport(w, viewportWidth_, viewportHeight_);
  displayed_.xmin = d.xmin;
  displayed_.ymin = d.ymin;
  displayed_.xmax = d.xmax;
  displayed_.ymax = d.ymax;
}

// Zoom 1, no pan, scale 1; a non-empty extent becomes the base extent and, as it stands,
// the displayed extent.
void Camera::SetBaseExtentFromScene(IGeoEnvelope* extent) {
  orthoPanX_ = 0;
  orthoPanY_ = 0;
  orthoScale_ = 1.0;
  orthoZoom_ = 1.0;
  if (IsNullOrEmpty(extent)) {
    orthoExtentValid_ = VARIANT_FALSE;
    return;
  }
  ComPtr<IGeoEnvelope> copy;
  if (FAILED(extent->GetCopy(copy.put())) || !copy) {
    orthoExtentValid_ = VARIANT_FALSE;
    return;
  }
  baseOrthoExtent_ = std::move(copy);
  UpdateOrthoScale();
  // Each bound as the envelope gives it, whether or not the one before could be read.
  extent->QueryCoords(&displayed_.xmin, &displayed_.ymin, &displayed_.xmax, &displayed_.ymax);
  extent->GetZMin(&displayed_.zmin);
  extent->GetZMax(&displayed_.zmax);
  orthoExtentValid_ = VARIANT_TRUE;
}

namespace {

// Bit for bit: the comparison that tells whether a computation on these values would give
// the same bits again (0 and -0 differ, a NaN equals its own pattern).
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

Camera::BaseRefresh Camera::RefreshBaseExtentInPlace(IGeoEnvelope* sceneExtent) {
  if (!sceneExtent || !baseOrthoExtent_ || !workingOrthoExtent_) return BaseRefresh::kNone;
  const void* framework = InterfaceTable(workingOrthoExtent_.get());
  if (InterfaceTable(sceneExtent) != framework ||
      InterfaceTable(baseOrthoExtent_.get()) != framework)
    return BaseRefresh::kNone;
  BoundingBox bounds;
  if (FAILED(ReadBoundingBox(sceneExtent, &bounds))) return BaseRefresh::kNone;
  const OrthoRefill& last = lastRefill_;
  if (last.base.get() == baseOrthoExtent_.get() && SameBits(last.scene, bounds) &&
      SameBits(last.zoom, orthoZoom_) && SameBits(last.panX, orthoPanX_) &&
      SameBits(last.panY, orthoPanY_) && SameBits(last.scale, orthoScale_) &&
      last.width == viewportWidth_ && last.height == viewportHeight_ &&
      last.valid == orthoExtentValid_ && SameBits(last.displayed, displayed_) &&
      SameBits(last.centre, orthoCentre_))
    return BaseRefresh::kUnchanged;
  if (FAILED(sceneExtent->CopyTo(baseOrthoExtent_.get()))) return BaseRefresh::kNone;
  lastRefill_.base = nullptr;  // noted again once the refill's results are in
  lastRefill_.scene = bounds;
  return BaseRefresh::kRefilled;
}

void Camera::NoteRefill(const BoundingBox& sceneBounds) {
  lastRefill_ = {baseOrthoExtent_, sceneBounds,     orthoZoom_,         orthoPanX_,
                 orthoPanY_,       orthoScale_,     viewportWidth_,     viewportHeight_,
                 orthoExtentValid_, displayed_,     orthoCentre_};
}

HRESULT Camera::OrthoViewBox(IGeoEnvelope* sceneExtent, BoundingBox& view,
                             double& pixelsPerUnit, BaseRefresh base) {
  if (!sceneExtent) return E_POINTER;
  double s = orthoScale_;
  // Unchanged: D is what fitting it to W gives already.
  bool fitted = base == BaseRefresh::kUnchanged;
  const bool baseRefreshed = base == BaseRefresh::kRefilled;
  if (!baseOrthoExtent_ || baseRefreshed) {
    if (!baseOrthoExtent_) {
      ComPtr<IGeoEnvelope> copy;
      const HRESULT hr = sceneExtent->GetCopy(copy.put());
      if (FAILED(hr)) return hr;
      if (!copy) return E_FAIL;
      baseOrthoExtent_ = std::move(copy);
    }
    // Where updating the scale rebuilt W it fitted D to it as well: fitting again would
    // give D the same values. A base extent refilled from the scene (which the projection
    // found not empty) holds the same bounds, so it is not empty either.
    s = UpdateOrthoScale(&fitted, baseRefreshed);
  }
  if (!fitted) FitDisplayedExtent();
  pixelsPerUnit = s;

  double zmin = 0, zmax = 0;
  HRESULT hr = sceneExtent->GetZMin(&zmin);
  if (SUCCEEDED(hr)) hr = sceneExtent->GetZMax(&zmax);
  if (FAILED(hr)) return hr;
  zmin = HeightOrZero(zmin);
  zmax = HeightOrZero(zmax);
  displayed_.zmin = zmin;
  displayed_.zmax = zmax;
  view = {displayed_.xmin, displayed_.ymin, 0,
          displayed_.xmax, displayed_.ymax, ortho_math::ViewBoxDepth(zmin, zmax)};
  return S_OK;
}

HRESULT Camera::ComputeOrthoExtent(IGeoEnvelope* sceneExtent, IGeoEnvelope* viewExtent,
                                   double* pixelsPerUnit) {
  if (!sceneExtent || !viewExtent || !pixelsPerUnit) return E_POINTER;
  BoundingBox view;
  const HRESULT hr = OrthoViewBox(sceneExtent, view, *pixelsPerUnit);
  if (FAILED(hr)) return hr;
  viewExtent->PutZMin(view.zmin);
  viewExtent->PutZMax(view.zmax);
  viewExtent->PutCoords(view.xmin, view.ymin, view.xmax, view.ymax);
  return S_OK;
}

HRESULT Camera::GetOrthoExtent(IGeoEnvelope** extent) {
  if (!extent) return E_POINTER;
  *extent = nullptr;
  ComPtr<IGeoEnvelope> box;
  const HRESULT hr = ObCreate(CLSID_EnvelopeGeometry, box);
  if (FAILED(hr)) return hr;
  box->PutCoords(displayed_.xmin, displayed_.ymin, displayed_.xmax, displayed_.ymax);
  box->PutZMin(displayed_.zmin);
  box->PutZMax(displayed_.zmax);
  *extent = box.detach();
  return S_OK;
}

HRESULT Camera::GetOrthoScale(double* pixelsPerUnit) {
  if (!pixelsPerUnit) return E_POINTER;
  *pixelsPerUnit = orthoScale_;
  return S_OK;
}

// A displayed extent without a positive finite width gives no zoom ratio.
HRESULT Camera::SetOrthoExtent(IGeoEnvelope* extent) {
  if (!extent) return Refuse(E_INVALIDARG, kCameraCalls, "SetOrthoExtent", "extent is null");
  BoundingBox box;
  const HRESULT hr = ReadBoundingBox(extent, &box);
  if (FAILED(hr)) return hr;
  return SetOrthoExtentTo(box);
}

HRESULT Camera::SetOrthoExtentTo(const BoundingBox& box) {
  const double width = box.xmax - box.xmin;
  if (!ortho_math::IsFiniteInPlan(box))
    return Refuse(E_INVALIDARG, kCameraCalls, "SetOrthoExtent", "extent is not finite",
                  {box.xmin, box.ymin, box.xmax, box.ymax});
  if (!(width > 0))
    return Refuse(E_INVALIDARG, kCameraCalls, "SetOrthoExtent", "width is not positive", width);
  if (box.ymin > box.ymax)
    return Refuse(E_INVALIDARG, kCameraCalls, "SetOrthoExtent", "ymin is above ymax",
                  {box.ymin, box.ymax});
  const BoundingBox old = displayed_;
  const double oldWidth = old.xmax - old.xmin;
  if (!ortho_math::IsFiniteInPlan(old) || !(oldWidth > 0)) return S_FALSE;

  orthoPanX_ += ((box.xmin + box.xmax) - (old.xmin + old.xmax)) * 0.5;
  orthoPanY_ += ((box.ymin + box.ymax) - (old.ymin + old.ymax)) * 0.5;
  orthoZoom_ *= width / oldWidth;
  displayed_ = box;
  UpdateOrthoScale();
  refreshBaseExtent_ = false;
  return S_OK;
}

}  // namespace stratix
