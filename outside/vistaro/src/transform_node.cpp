/*
 * Turns a node's scale, rotation, centre and translation into one matrix and applies it to the
 * node's children. The setters only store values; Local builds the matrix anew whenever GetMatrix
 * or ChildTransform asks, so there is no cached matrix to refresh after a change. A disabled node
 * yields the default matrix but keeps its values for when it is enabled again. The changing flag
 * is stored and returned without affecting the matrix.
 */
#include "transform_node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vistaro {

namespace {

using vantacore::Matrix4;

// A turn of degrees about axis (0 x, 1 y, 2 z), counter-clockwise seen from the axis's
// positive side (about z: x towards y).
Matrix4 Rotation(int axis, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  // The two axes of the turning plane in cyclic order: for y (1), u is z and v is x. A turn of 90
  // degrees about z puts 1 at m[1] and -1 at m[4], which takes x to y and y to -x.
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  Matrix4 r;  // row i, column j at j * 4 + i
  r.m[u * 4 + u] = c;
  r.m[v * 4 + u] = -s;
  r.m[u * 4 + v] = s;
  r.m[v * 4 + v] = c;
  return r;
}

// T(translation) T(centre) Rz Ry Rx S T(-centre), as the linear part L = Rz Ry Rx S and the
// translation (centre + translation) + L (-centre): the translations never pass through a
// product, so an infinite one stays in the translation column.
Matrix4 TransformMatrix(const WKSPointZ& scale, const WKSPointZ& rotationXyz,
                        const WKSPointZ& centre, const WKSPointZ& translation) {
  // A point passes through the product from right to left: it is scaled first, then turned about
  // x, y and z.
  Matrix4 m = Rotation(2, rotationXyz.Z) * Rotation(1, rotationXyz.Y) *
              Rotation(0, rotationXyz.X) * Matrix4::Scaling(scale.X, scale.Y, scale.Z);
  const WKSPointZ shift = centre + translation;
  const double toCentre[3] = {-centre.X, -centre.Y, -centre.Z};
  const double start[3] = {shift.X, shift.Y, shift.Z};
  // Keeps the centre in place under scale and rotation. With centre x = 10, scale 2 and no
  // translation, t = 10 + 2 * -10 = -10, so x = 10 maps to 20 - 10 = 10.
  for (int row = 0; row < 3; ++row) {
    double t = start[row];
    for (int k = 0; k < 3; ++k) t += m.At(row, k) * toCentre[k];
    m.m[12 + row] = t;
  }
  return m;
}

HRESULT Read(const WKSPointZ& v, double* a, double* b, double* c) {
  if (!a || !b || !c) return E_POINTER;
  *a = v.X;
  *b = v.Y;
  *c = v.Z;
  return S_OK;
}
}  // namespace

// Each cast picks the base object of the interface asked for. The result travels as void*, so a
// plain this could carry the wrong function table.
void* TransformNode::FindExtra(REFIID iid) {
  if (iid == IID_ITransformNode) return static_cast<ITransformNode*>(this);
  if (iid == IID_IVistaroTransform) return static_cast<IVistaroTransform*>(this);
  return Node::FindExtra(iid);
}

HRESULT TransformNode::SetEnabled(VARIANT_BOOL enabled) {
  // Any value other than VARIANT_FALSE enables the node, and GetEnabled then reports VARIANT_TRUE.
  enabled_ = enabled != VARIANT_FALSE;
  return S_OK;
}

HRESULT TransformNode::SetScale(double x, double y, double z) {
  scale_ = {x, y, z};
  return S_OK;
}

// The arguments come as z, y, x but are stored by axis, so SetRotation(90, 0, 0) turns about z.
// GetRotation swaps its pointers in the same way.
HRESULT TransformNode::SetRotation(double z, double y, double x) {
  rotation_ = {x, y, z};
  return S_OK;
}

HRESULT TransformNode::SetTranslation(double x, double y, double z) {
  translation_ = {x, y, z};
  return S_OK;
}

// The flags guard only the scale and the rotation. The translation is always replaced and the
// centre always goes back to the origin, while the enabled and changing states stay.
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

// The caller's array needs room for 16 doubles. They are written column by column, with the
// translation at indices 12 to 14.
HRESULT TransformNode::GetMatrix(double* matrix) {
  if (!matrix) return E_POINTER;
  const Matrix4 local = Local();
  std::copy(local.m.begin(), local.m.end(), matrix);
  return S_OK;
}

Matrix4 TransformNode::Local() const {
  return enabled_ ? TransformMatrix(scale_, rotation_, centre_, translation_) : Matrix4{};
}

// The node's own matrix stands on the right, so a child's point goes through this node first and
// then through toWorld.
Matrix4 TransformNode::ChildTransform(const Matrix4& toWorld) const { return toWorld * Local(); }

}  // namespace vistaro
