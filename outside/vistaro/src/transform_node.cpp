#include "transform_node.h"

#include <algorithm>

namespace vistaro {

namespace {
HRESULT Read(const WKSPointZ& v, double* a, double* b, double* c) {
  if (!a || !b || !c) return E_POINTER;
  *a = v.X;
  *b = v.Y;
  *c = v.Z;
  return S_OK;
}
}  // namespace

void* TransformNode::FindExtra(REFIID iid) {
  if (iid == IID_ITransformNode) return static_cast<ITransformNode*>(this);
  if (iid == IID_IVistaroTransform) return static_cast<IVistaroTransform*>(this);
  return Node::FindExtra(iid);
}

HRESULT TransformNode::SetEnabled(VARIANT_BOOL enabled) {
  enabled_ = enabled != VARIANT_FALSE;
  return S_OK;
}

HRESULT TransformNode::SetScale(double x, double y, double z) {
  scale_ = {x, y, z};
  return S_OK;
}

HRESULT TransformNode::SetRotation(double z, double y, double x) {
  rotation_ = {x, y, z};
  return S_OK;
}

HRESULT TransformNode::SetTranslation(double x, double y, double z) {
  translation_ = {x, y, z};
  return S_OK;
}

HRESULT TransformNode::Reset(VARIANT_BOOL resetScale, VARIANT_BOOL resetRotation, double x,
                             double y, double z) {
  if (resetScale) scale_ = {1, 1, 1};
  if (resetRotation) rotation_ = {0, 0, 0};
  translation_ = {x, y, z};
  centre_ = {0, 0, 0};
  return S_OK;
}

HRESULT TransformNode::SetCenter(double x, double y, double z) {
  centre_ = {x, y, z};
  return S_OK;
}

HRESULT TransformNode::SetChanging(VARIANT_BOOL changing) {
  changing_ = changing != VARIANT_FALSE;
  return S_OK;
}

HRESULT TransformNode::GetEnabled(VARIANT_BOOL* enabled) {
  if (!enabled) return E_POINTER;
  *enabled = enabled_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT TransformNode::GetScale(double* x, double* y, double* z) { return Read(scale_, x, y, z); }

HRESULT TransformNode::GetRotation(double* z, double* y, double* x) {
  return Read(rotation_, x, y, z);
}

HRESULT TransformNode::GetTranslation(double* x, double* y, double* z) {
  return Read(translation_, x, y, z);
}

HRESULT TransformNode::GetCenter(double* x, double* y, double* z) { return Read(centre_, x, y, z); }

HRESULT TransformNode::GetChanging(VARIANT_BOOL* changing) {
  if (!changing) return E_POINTER;
  *changing = changing_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT TransformNode::GetMatrix(double* matrix) {
  if (!matrix) return E_POINTER;
  const std::array<double, 16> values = Local().ColumnMajor();
  std::copy(values.begin(), values.end(), matrix);
  return S_OK;
}

Affine TransformNode::Local() const {
  return enabled_ ? TransformAffine(scale_, rotation_, centre_, translation_) : Affine{};
}

Affine TransformNode::ChildTransform(const Affine& toWorld) const {
  return toWorld.After(Local());
}

}  // namespace vistaro
