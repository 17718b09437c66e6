// A host scene with something to animate, for the seed writer and the fuzz targets of the
// host's animation streams: the viewer "Main", the layers A, B and a group G holding C,
// and (Animate) three tracks (the scene's lighting, layer A, the viewer's camera) that
// the environment selects. Made through the reference host's model library, which offers
// the library's and the generic animation component's classes.
#pragma once

#include "platform/com.h"
#include "stratix/host/animation.h"
#include "stratix/host/scene.h"
#include "stratix/interfaces/camera.h"
#include "vistaro/model.h"

#include <vector>

namespace fuzz {

class AnimatedScene {
 public:
  AnimatedScene();
  // Adds the three tracks and selects them; false when a step fails.
  bool Animate();

  IHostScene* scene() const { return build_.scene(); }
  ComPtr<IAnimationExtension> Extension() const;
  ComPtr<ISequenceStore> SequenceStore() const;
  ComPtr<IKxAnimationEnvironment> Environment() const;
  ComPtr<ICamera> camera;
  // The generic tracks Animate added: scene, layer, camera.
  std::vector<ComPtr<IKxAnimationTrack>> tracks;

 private:
  vistaro::SceneBuilder build_;
  ComPtr<IHostLayer> a_, b_, g_, c_;
};

}  // namespace fuzz
