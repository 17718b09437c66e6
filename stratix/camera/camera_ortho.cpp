// The orthographic top view: the working extent (base extent zoomed and panned), its fit
// to the viewport and the base extent taken from the scene. The ortho operations of
// ICamera3 answer E_NOTIMPL in this build.
#include "stratix/camera/camera.h"

namespace stratix {

// The ortho scale for the current state; nothing is recomputed in this build, so it is
// 1 without a usable base extent and the stored scale otherwise.
double Camera::UpdateOrthoScale() {
  VARIANT_BOOL empty = VARIANT_TRUE;
  if (!baseOrthoExtent_ || FAILED(baseOrthoExtent_->IsEmpty(&empty)) || empty != VARIANT_FALSE)
    return 1.0;
  return orthoScale_;
}

// W = B zoomed about its centre and moved by the pan; C = W's centre; D refitted.
void Camera::RebuildWorkingExtent() {
  if (!baseOrthoExtent_ || !workingOrthoExtent_) return;
  baseOrthoExtent_->CopyTo(workingOrthoExtent_.get());
  workingOrthoExtent_->Expand(orthoZoom_, orthoZoom_, VARIANT_TRUE);
  workingOrthoExtent_->Offset(orthoPanX_, orthoPanY_);
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  workingOrthoExtent_->QueryCoords(&xmin, &ymin, &xmax, &ymax);
  orthoCentre_ = {(xmin + xmax) * 0.5, (ymin + ymax) * 0.5, 0};
  FitDisplayedExtent();
}

// D's x-y rectangle := W widened on one axis to the viewport's aspect ratio.
void Camera::FitDisplayedExtent() {
  if (orthoExtentValid_ == VARIANT_FALSE || !workingOrthoExtent_) return;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  workingOrthoExtent_->QueryCoords(&xmin, &ymin, &xmax, &ymax);
  const double w = xmax - xmin;
  const double h = ymax - ymin;
  const double sx = w / viewportWidth_;
  const double sy = h / viewportHeight_;
  if (sx > sy) {
    const double e = (sx / sy - 1) * h * 0.5;
    ymin -= e;
    ymax += e;
  } else if (sy > sx) {
    const double e = (sy / sx - 1) * w * 0.5;
    xmin -= e;
    xmax += e;
  }
  displayedXMin_ = xmin;
  displayedYMin_ = ymin;
  displayedXMax_ = xmax;
  displayedYMax_ = ymax;
}

// Zoom 1, no pan, scale 1; a non-empty extent becomes the base extent and, as it stands,
// the displayed extent.
void Camera::SetBaseExtentFromScene(IGeoEnvelope* extent) {
  orthoPanX_ = 0;
  orthoPanY_ = 0;
  orthoScale_ = 1.0;
  orthoZoom_ = 1.0;
  VARIANT_BOOL empty = VARIANT_TRUE;
  if (!extent || FAILED(extent->IsEmpty(&empty)) || empty != VARIANT_FALSE) {
    orthoExtentValid_ = VARIANT_FALSE;
    return;
  }
  ComPtr<IGeoEnvelope> copy;
  if (FAILED(extent->GetCopy(copy.put())) || !copy) {
    orthoExtentValid_ = VARIANT_FALSE;
    return;
  }
  baseOrthoExtent_ = std::move(copy);
  orthoScale_ = UpdateOrthoScale();
  extent->QueryCoords(&displayedXMin_, &displayedYMin_, &displayedXMax_, &displayedYMax_);
  extent->GetZMin(&displayedZMin_);
  extent->GetZMax(&displayedZMax_);
  orthoExtentValid_ = VARIANT_TRUE;
}

HRESULT Camera::ComputeOrthoExtent(IGeoEnvelope*, IGeoEnvelope*, double*) { return E_NOTIMPL; }

HRESULT Camera::GetOrthoExtent(IGeoEnvelope**) { return E_NOTIMPL; }

HRESULT Camera::GetOrthoScale(double*) { return E_NOTIMPL; }

HRESULT Camera::SetOrthoExtent(IGeoEnvelope*) { return E_NOTIMPL; }

}  // namespace stratix
