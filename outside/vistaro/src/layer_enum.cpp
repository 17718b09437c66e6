/*
 * Hands out the held layers in order; past the end, Next nulls the output and returns S_FALSE
 * until Reset.
 */
#include "layer_enum.h"

namespace vistaro {

HRESULT LayerEnum::Next(IHostLayer** layer) {
  if (!layer) return E_POINTER;
  *layer = nullptr;
  if (next_ >= layers_.size()) return S_FALSE;
  return layers_[next_++].copy_to(layer);
}

HRESULT LayerEnum::Reset() {
  next_ = 0;
  return S_OK;
}

}  // namespace vistaro
