// The scene's animation extension (IHostAnimationSupport::GetAnimationExtension): the
// scene's generic environment, its legacy sequence store, and IPersistStream of the whole
// animation (animation_streams.h). It holds the scene; the scene does not hold it, so each
// request makes a new one over the same store.
#pragma once

#include "com_object.h"
#include "scene.h"

namespace vistaro {

// IPersist::GetClassID of the extension (it is not made by class identifier).
PLATFORM_DECLARE_CLSID(VistaroAnimationExtension, "D5D7D7F1-294A-4DD4-9A0E-66A314A30171")

class AnimationExtension final : public ComObject<IAnimationExtension, IPersistStream> {
 public:
  explicit AnimationExtension(ComPtr<Scene> scene) : scene_(std::move(scene)) {}

  // IAnimationExtension. E_FAIL when the generic component cannot make the environment.
  HRESULT GetEnvironment(IKxAnimationEnvironment** environment) override;
  HRESULT GetSequenceStore(ISequenceStore** store) override;

  // IPersistStream: every track, then the environment. IsDirty: S_OK when a track or the
  // environment has changed since it was last saved or loaded. GetSizeMax: E_NOTIMPL.
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }

 private:
  ~AnimationExtension() override = default;

  ComPtr<Scene> scene_;
};

}  // namespace vistaro
