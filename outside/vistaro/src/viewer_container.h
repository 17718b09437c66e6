// The scene's viewers, in the order they were added; entry 0 is the main viewer. The
// container also keeps the viewers' cameras at the scene's vertical exaggeration.
#pragma once

#include "com_object.h"
#include "scene_link.h"

#include "stratix/host/scene.h"

#include <memory>
#include <vector>

namespace vistaro {

class ViewerContainer final : public ComObject<IHostViewerContainer> {
 public:
  // A new list (ObjectArray) of the viewers.
  HRESULT GetViewers(IObjectArray** viewers) override;
  // E_INVALIDARG for null or a viewer already in the list. The viewer's camera takes
  // the scene's vertical exaggeration; a host viewer draws this scene from now on.
  HRESULT AddViewer(IHostViewer* viewer) override;

  // Gives every viewer's camera the factor, and every viewer added later.
  void SetVerticalExaggeration(double factor);
  const std::vector<ComPtr<IHostViewer>>& Viewers() const { return viewers_; }
  void SetSceneLink(std::shared_ptr<SceneLink> link) { link_ = std::move(link); }

 private:
  std::vector<ComPtr<IHostViewer>> viewers_;
  double verticalExaggeration_ = 1.0;
  std::shared_ptr<SceneLink> link_;
};

}  // namespace vistaro
