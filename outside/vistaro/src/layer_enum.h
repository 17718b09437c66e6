// Walks a fixed list of layers (taken when the enumerator was made).
#pragma once

#include "com_object.h"

#include "stratix/host/scene.h"

#include <vector>

namespace vistaro {

class LayerEnum final : public ComObject<IHostLayerEnum> {
 public:
  explicit LayerEnum(std::vector<ComPtr<IHostLayer>> layers) : layers_(std::move(layers)) {}

  HRESULT Next(IHostLayer** layer) override;
  HRESULT Reset() override;

 private:
  std::vector<ComPtr<IHostLayer>> layers_;
  std::size_t next_ = 0;
};

}  // namespace vistaro
