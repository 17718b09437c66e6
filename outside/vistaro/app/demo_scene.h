// The demo's built-in scene: a seeded procedural terrain with a river valley carved into
// it and a road laid on it, a few buildings by the road, a boat on the river. Everything is
// computed here and written as files a scene document names (a height grid, GeoJSON
// lines and extruded polygons), so the demo's scene file renders on its own.
#pragma once

#include "scene_document.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vistaro::app {

struct DemoScene {
  SceneDocument document;   // file names relative to the output folder
  std::vector<Vec3> road;   // the road's vertices, on the ground
  std::vector<Vec3> river;  // the boat's path: the river's vertices at the boat's height
};

// The layer names the demo's tracks use.
inline constexpr const char* kDemoBoatLayer = "boat";

// Writes the data files into folder/data and fills *scene. false and *error when a file
// cannot be written.
bool MakeDemoScene(const std::filesystem::path& folder, DemoScene* scene, std::string* error);

}  // namespace vistaro::app
