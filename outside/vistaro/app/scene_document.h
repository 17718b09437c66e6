// A scene file's content as plain values: the layers and their data, the scene graph's
// settings, viewers, bookmarks, animation tracks with their keyframes and the play
// settings. The reader (scene_reader.h) fills it from JSON and checks every value, the
// writer gives it back as JSON, the builder (scene_build.h) turns it into the host's
// objects and the capture reads those back into it; a document read, written and read
// again compares equal.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vistaro::app {

struct Vec3 {
  double x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};

// 0 .. 255 per channel.
struct Color {
  int red = 0, green = 0, blue = 0;
  bool operator==(const Color&) const = default;
};

// xmin, ymin, xmax, ymax (an ortho view's extent).
using Rect = std::array<double, 4>;

// A layer's transform (its scene-graph transform node): translation, scale, rotation
// (degrees about x, y, z) about the centre.
struct Transform {
  Vec3 translation{};
  Vec3 scale{1, 1, 1};
  Vec3 rotation{};
  Vec3 center{};
  bool operator==(const Transform&) const = default;
};

enum class LayerKind { Terrain, Vector, Mesh, Box, Group };

struct RampStop {
  double height = 0;
  Color color;
  bool operator==(const RampStop&) const = default;
};

// A seeded procedural terrain (vistaro::ProceduralTerrain).
struct ProceduralGrid {
  int columns = 257, rows = 257;
  double cellSize = 10, originX = 0, originY = 0, height = 400;
  std::uint32_t seed = 1;
  int octaves = 6;
  bool operator==(const ProceduralGrid&) const = default;
};

struct Layer {
  std::string name;
  LayerKind kind = LayerKind::Group;
  bool visible = true;
  int transparency = 0;                // percent, 0 opaque .. 100 invisible
  std::optional<Transform> transform;  // none: the layer is not moved
  // Terrain: a raster file, or the procedural grid when file is empty; a ramp and a drape.
  // Vector and mesh: the file.
  std::string file;
  ProceduralGrid procedural;
  std::vector<RampStop> ramp;
  std::string drape;
  // Vector: colour, height attribute of extruded polygons, line width, point size.
  // Mesh and box: the colour of faces without a material.
  Color color{220, 60, 40};
  std::string heightField = "height";
  double lineWidth = 2, pointSize = 6;
  // Mesh: where the file's origin lies and its scale.
  Vec3 origin{};
  double scale = 1;
  // Box: xmin, ymin, zmin, xmax, ymax, zmax.
  std::array<double, 6> box{};
  // Group: the layers under it.
  std::vector<Layer> layers;
  bool operator==(const Layer&) const = default;
};

struct SceneSettings {
  double verticalExaggeration = 1;
  int sunAzimuth = 315, sunInclination = 45;  // whole degrees
  int contrast = 50;                          // percent
  Color background{0, 0, 0};
  bool operator==(const SceneSettings&) const = default;
};

enum class Projection { Perspective = 1, Ortho = 2 };

// A camera view as a bookmark stores it: heights and the inclination without the vertical
// exaggeration. Perspective: target, azimuth, inclination, roll, distance, view angle;
// ortho: the extent.
struct View {
  Projection projection = Projection::Perspective;
  Vec3 target{};
  double azimuth = 225, inclination = 30, roll = 0, distance = 1000, viewAngle = 55;
  Rect orthoExtent{};
  bool operator==(const View&) const = default;
};

struct Viewer {
  std::string caption;
  std::optional<View> view;  // none: the default view of the whole scene
  bool operator==(const Viewer&) const = default;
};

struct Bookmark {
  std::string name;
  View view;
  bool operator==(const Bookmark&) const = default;
};

enum class TrackType { Camera = 1, Layer = 2, Scene = 0 };

// One property value of a keyframe, of its property's type.
using Value = std::variant<std::monostate, std::int32_t, double, bool, Vec3, Rect, Color>;

// A keyframe: its active properties and their values, by property index of its type
// (values[i] empty: property i inactive).
struct Keyframe {
  std::string name;
  double time = 0;
  std::vector<Value> values;
  bool operator==(const Keyframe&) const = default;
};

struct Track {
  std::string name;
  TrackType type = TrackType::Camera;
  bool enabled = true;
  // Camera tracks: the viewer whose camera is animated, or (empty) the default camera.
  // Layer tracks: the layer's name.
  std::string object;
  std::vector<int> activeProperties;  // ascending; empty in the file: all of the type's
  std::vector<Keyframe> keyframes;
  bool operator==(const Track&) const = default;
};

enum class Selection { Tracks = 0, TracksOfType = 1, AllTracks = 2 };

struct PlaySettings {
  double duration = 10;  // seconds per pass
  double first = 0, last = 1;  // the track-time interval a pass runs through
  bool loop = false, reverse = false;
  int passes = 1;
  Selection selection = Selection::AllTracks;
  std::vector<std::string> selectedTracks;  // Selection::Tracks
  TrackType selectedType = TrackType::Camera;  // Selection::TracksOfType
  // How frames are rendered.
  int framesPerSecond = 25;
  int width = 640, height = 360;
  bool operator==(const PlaySettings&) const = default;
};

struct SceneDocument {
  std::string description;       // what the scene shows, for its reader
  std::string spatialReference;  // empty: none
  SceneSettings settings;
  std::vector<Layer> layers;
  std::vector<Viewer> viewers;  // the first is the main viewer; none: one called "Main"
  std::vector<Bookmark> bookmarks;
  std::vector<Track> tracks;
  PlaySettings play;
  bool operator==(const SceneDocument&) const = default;
};

}  // namespace vistaro::app
