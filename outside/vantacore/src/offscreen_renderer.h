// OffScreenRenderer (CLSID_OffScreenRenderer): draws the host's active view into a
// pbuffer of its own and hands the picture out as a device-independent bitmap. The
// caller's current context is put back after every call that uses the pbuffer.
#pragma once

#include "vantacore/server.h"
#include "vantacore/headless_context.h"

#include "platform/com_object.h"
#include "stratix/host/offscreen.h"

#include <memory>

namespace vantacore {

class OffScreenRenderer final : public platform::ComObject<IOffScreenRenderer> {
 public:
  static constexpr LONG kMaxSize = 8192;

  HRESULT SetRendererSize(LONG mode, LONG width, LONG height) override;
  HRESULT GetBitmap(BYTE** pixels, BITMAPINFO** info) override;

 private:
  ~OffScreenRenderer() override;

  std::unique_ptr<HeadlessContext> surface_;
};

}  // namespace vantacore
