// A host scene with something to animate, for the fuzz targets of the host's animation
// streams, their seed writer and the fault-injection tests: the viewer "Main", the layers
// A, B and a group G holding C, and (Animate) three tracks (the scene's lighting, layer A,
// the viewer's camera) that the environment selects. Made through the reference host's
// model library, which offers the library's and the generic animation component's classes.
// Free of the test framework (the fuzz build compiles it too).
#pragma once

#include "platform/com.h"
#include "stratix/host/animation.h"
#include "stratix/host/scene.h"
#include "stratix/interfaces/camera.h"
#include "vistaro/model.h"

#include <vector>

namespace test_support {

// The camera's track of an animated scene on its own: a generic track of the camera's
// animation type through three captured views, attached to nothing.
ComPtr<IKxAnimationTrack> CameraFlightTrack();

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

}  // namespace test_support
