// AnimationTypeLayer: every layer of the scene, nested layers included, in the scene's
// enumeration order, named by the layers themselves; six properties; keyframes are
// LayerKeyframe objects. ResetObject returns a layer to its unanimated transform.
#pragma once

#include "animation/types/animation_type.h"

namespace stratix {

class AnimationTypeLayer final : public AnimationType {
 public:
  explicit AnimationTypeLayer(IUnknown* outer);

  using AnimationType::GetObjectAt;
  using AnimationType::GetObjectIndex;
  using AnimationType::GetObjectName;
  using AnimationType::GetObjects;
  using AnimationType::ResetObject;
  HRESULT GetObjects(IHostScene* scene, IObjectArray** objects) override;
  HRESULT GetObjectIndex(IHostScene* scene, VARIANT object, LONG* index) override;
  HRESULT GetObjectAt(IHostScene* scene, LONG index, VARIANT* object) override;
  HRESULT GetObjectName(IHostScene* scene, VARIANT object, BSTR* name) override;
  HRESULT ResetObject(IHostScene* scene, VARIANT object) override;
};

}  // namespace stratix
