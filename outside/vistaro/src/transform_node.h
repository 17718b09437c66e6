// A transform node (kind SceneNodeKindTransform): its children are scaled, rotated about
// the centre and translated, M = T(translation) T(centre) Rz Ry Rx S T(-centre) (angles in
// degrees, counter-clockwise about each axis, x first); a renderer reads M through
// IVistaroTransform. A new node is enabled and the identity.
#pragma once

#include "node.h"

namespace vistaro {

class TransformNode final : public Node, public ITransformNode, public IVistaroTransform {
 public:
  TransformNode() : Node(SceneNodeKindTransform) {}
  VISTARO_FORWARD_IUNKNOWN(Node)

  HRESULT SetEnabled(VARIANT_BOOL enabled) override;
  HRESULT SetScale(double x, double y, double z) override;
  HRESULT SetRotation(double z, double y, double x) override;
  HRESULT SetTranslation(double x, double y, double z) override;
  HRESULT Reset(VARIANT_BOOL resetScale, VARIANT_BOOL resetRotation, double x, double y,
                double z) override;
  HRESULT SetCenter(double x, double y, double z) override;
  HRESULT SetChanging(VARIANT_BOOL changing) override;
  HRESULT GetEnabled(VARIANT_BOOL* enabled) override;
  HRESULT GetScale(double* x, double* y, double* z) override;
  HRESULT GetRotation(double* z, double* y, double* x) override;
  HRESULT GetTranslation(double* x, double* y, double* z) override;
  HRESULT GetCenter(double* x, double* y, double* z) override;
  HRESULT GetChanging(VARIANT_BOOL* changing) override;
  // IVistaroTransform: 16 values, column-major; the identity while disabled.
  HRESULT GetMatrix(double* matrix) override;

  vantacore::Matrix4 ChildTransform(const vantacore::Matrix4& toWorld) const override;

 protected:
  void* FindExtra(REFIID iid) override;

 private:
  // What the node does to its children now (the identity while disabled).
  vantacore::Matrix4 Local() const;

  bool enabled_ = true;
  bool changing_ = false;
  WKSPointZ scale_{1, 1, 1};
  WKSPointZ rotation_{0, 0, 0};  // about x, y, z
  WKSPointZ translation_{0, 0, 0};
  WKSPointZ centre_{0, 0, 0};
};

}  // namespace vistaro
