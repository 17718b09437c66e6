// The host's display filter that draws a layer with a fixed alpha (CLSID_TransparencyFilter).
#pragma once

#include "com_object.h"

#include "stratix/host/scene.h"

namespace vistaro {

class TransparencyFilter final : public ComObject<ITransparencyFilter> {
 public:
  // Alpha 0 (invisible) .. 255 (opaque); other values are kept within that range.
  HRESULT SetAlpha(SHORT alpha) override;
  HRESULT GetAlpha(SHORT* alpha) override;

 private:
  SHORT alpha_ = 255;
};

}  // namespace vistaro
