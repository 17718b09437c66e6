// The scene's legacy sequence store: its tracks in the "Sequences" stream form
// (animation_streams.h), without the environment.
#pragma once

#include "com_object.h"
#include "scene.h"

namespace vistaro {

class SequenceStore final : public ComObject<ISequenceStore> {
 public:
  explicit SequenceStore(ComPtr<Scene> scene) : scene_(std::move(scene)) {}

  // E_POINTER for a null stream. Saving clears the tracks' dirty state.
  HRESULT SaveSequences(IStream* stream) override;
  // Replaces every track of the scene; the environment keeps its settings and its
  // selection of tracks that are still in the scene (the selection of a replaced track is
  // dropped). A failed load changes nothing.
  HRESULT LoadSequences(IStream* stream) override;

 private:
  ~SequenceStore() override = default;

  ComPtr<Scene> scene_;
};

}  // namespace vistaro
