// The scene-wide settings of the scene graph.
#include "scene_graph.h"

#include "geometry_objects.h"

#include <cmath>
#include <new>

namespace vistaro {

namespace {
// Light from the north-west, 45 degrees above the horizon (azimuth 315, inclination 45).
constexpr double kSunX = -0.5, kSunY = 0.5, kSunZ = 0.70710678118654752;
}  // namespace

SceneGraph::SceneGraph(ComPtr<ViewerContainer> viewers)
    : viewers_(std::move(viewers)),
      root_(MakeObject<GroupNode>()),
      sun_(NewVector(kSunX, kSunY, kSunZ)),
      link_(std::make_shared<SceneLink>(SceneLink{this})) {
  // Thrown before the link is given out: the destructor does not run for a constructor that
  // throws, so viewers would keep a link to a dead scene graph.
  if (!root_ || !sun_) throw std::bad_alloc();
  if (viewers_) viewers_->SetSceneLink(link_);
}

// Viewers share the link and can outlive this object; a null pointer in it tells them that the
// graph is gone.
SceneGraph::~SceneGraph() { link_->sceneGraph = nullptr; }

HRESULT SceneGraph::SetBackgroundColor(float red, float green, float blue) {
  background_[0] = red;
  background_[1] = green;
  background_[2] = blue;
  return S_OK;
}

HRESULT SceneGraph::GetBackgroundColor(float* red, float* green, float* blue) {
  if (!red || !green || !blue) return E_POINTER;
  *red = background_[0];
  *green = background_[1];
  *blue = background_[2];
  return S_OK;
}

HRESULT SceneGraph::GetVerticalExaggeration(double* factor) {
  if (!factor) return E_POINTER;
  *factor = verticalExaggeration_;
  return S_OK;
}

HRESULT SceneGraph::SetVerticalExaggeration(double factor) {
  // The finite test catches NaN, which would pass the comparison with zero; infinities, zero and
  // negative factors are refused too, and the old factor stays.
  if (!std::isfinite(factor) || factor <= 0.0) return E_INVALIDARG;
  verticalExaggeration_ = factor;
  // The cameras keep up with the factor through the container, so it must be told of each accepted
  // change.
  if (viewers_) viewers_->SetVerticalExaggeration(factor);
  return S_OK;
}

HRESULT SceneGraph::GetSunVector(IGeoVector3D** sun) {
  if (!sun) return E_POINTER;
  *sun = nullptr;
  // The caller gets a copy, so changing the returned vector does not move the scene's sun.
  ComPtr<IGeoVector3D> copy = CopyVector(sun_.get());
  if (!copy) return E_FAIL;
  *sun = copy.detach();
  return S_OK;
}

HRESULT SceneGraph::SetSunVector(IGeoVector3D* sun) {
  if (!sun) return E_INVALIDARG;
  // Copied before the old vector is replaced: a failed copy leaves the sun as it was, and later
  // changes to the caller's object have no effect here.
  ComPtr<IGeoVector3D> copy = CopyVector(sun);
  if (!copy) return E_FAIL;
  sun_ = std::move(copy);
  return S_OK;
}

HRESULT SceneGraph::GetSunContrast(LONG* contrast) {
  if (!contrast) return E_POINTER;
  *contrast = sunContrast_;
  return S_OK;
}

HRESULT SceneGraph::SetSunContrast(LONG contrast) {
  sunContrast_ = contrast;
  return S_OK;
}

HRESULT SceneGraph::SetDisplayFlag(VARIANT_BOOL flag) {
  // Stored as a bool, so a caller that sets 1 reads back VARIANT_TRUE, which is -1.
  displayFlag_ = flag != VARIANT_FALSE;
  return S_OK;
}

HRESULT SceneGraph::GetDisplayFlag(VARIANT_BOOL* flag) {
  if (!flag) return E_POINTER;
  *flag = displayFlag_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

}  // namespace vistaro
