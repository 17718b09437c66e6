// AnimationTypeCamera: the viewers' cameras, in viewer order (index 0 is the main
// viewer's), named "Camera of " + the viewer's caption ("Main Viewer" for viewer 0); eight
// properties, the projection type enumerated; keyframes are Bookmark3D objects.
#pragma once

#include "animation/types/animation_type.h"

namespace stratix {

class AnimationTypeCamera final : public AnimationType {
 public:
  explicit AnimationTypeCamera(IUnknown* outer);

  using AnimationType::GetObjectAt;
  using AnimationType::GetObjectIndex;
  using AnimationType::GetObjectName;
  using AnimationType::GetObjects;
  using AnimationType::ResetObject;
  HRESULT GetObjects(IHostScene* scene, IObjectArray** objects) override;
  HRESULT GetObjectIndex(IHostScene* scene, VARIANT object, LONG* index) override;
  HRESULT GetObjectAt(IHostScene* scene, LONG index, VARIANT* object) override;
  HRESULT GetObjectName(IHostScene* scene, VARIANT object, BSTR* name) override;
  // Cameras have nothing to reset: S_OK without looking at the arguments.
  HRESULT ResetObject(IHostScene* scene, VARIANT object) override;

 private:
  // The viewer showing camera and its position; S_FALSE (index -1) when none does.
  HRESULT FindViewer(IHostScene* scene, IUnknown* camera, LONG& index,
                     ComPtr<IHostViewer>& viewer);

  String cameraOf_;
  String mainViewer_;
};

}  // namespace stratix
