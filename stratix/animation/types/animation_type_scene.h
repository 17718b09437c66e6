// AnimationTypeScene: the scene itself (one object, "The Scene"); five properties;
// keyframes are SceneKeyframe objects.
#pragma once

#include "animation/types/animation_type.h"

namespace stratix {

class AnimationTypeScene final : public AnimationType {
 public:
  explicit AnimationTypeScene(IUnknown* outer);

  using AnimationType::GetObjectAt;
  using AnimationType::GetObjectIndex;
  using AnimationType::GetObjectName;
  using AnimationType::GetObjects;
  using AnimationType::ResetObject;
  HRESULT GetObjects(IHostScene* scene, IObjectArray** objects) override;
  // A scene object gives index 0 with S_FALSE.
  HRESULT GetObjectIndex(IHostScene* scene, VARIANT object, LONG* index) override;
  // Always the scene: the index is not examined.
  HRESULT GetObjectAt(IHostScene* scene, LONG index, VARIANT* object) override;
  HRESULT GetObjectName(IHostScene* scene, VARIANT object, BSTR* name) override;
  // The scene has nothing to reset: S_OK without looking at the arguments.
  HRESULT ResetObject(IHostScene* scene, VARIANT object) override;

 private:
  String sceneName_;
};

}  // namespace stratix
