// The tie between a scene's viewers and its scene graph: a viewer draws the graph through
// it while the scene lives, and the scene graph cuts it when it goes. Viewers hold the
// link, not the scene, so the scene's references to its viewers make no cycle.
#pragma once

namespace vistaro {

class SceneGraph;

struct SceneLink {
  SceneGraph* sceneGraph = nullptr;
};

}  // namespace vistaro
