// Writing a scene file: the document as JSON in the reader's layout, members in a fixed
// order, values the reader's defaults leave out only where noted.
#include "keyframe_properties.h"
#include "scene_file.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace vistaro::app {

namespace {

using Json = nlohmann::ordered_json;

Json Point(const Vec3& p) { return Json::array({p.x, p.y, p.z}); }
Json Rgb(const Color& c) { return Json::array({c.red, c.green, c.blue}); }
Json Extent(const Rect& r) { return Json::array({r[0], r[1], r[2], r[3]}); }
// Takes the raw integer so that WriteView and the Enum case of WriteValue share one spelling. A
// value other than Ortho comes out as "perspective".
const char* ProjectionName(std::int32_t p) {
  return p == std::int32_t(Projection::Ortho) ? "ortho" : "perspective";
}

Json WriteView(const View& v) {
  Json j;
  j["projection"] = ProjectionName(std::int32_t(v.projection));
  // An ortho view is reduced to its extent: the early return keeps target, angles and distance out
  // of the file even if they are set.
  if (v.projection == Projection::Ortho) {
    j["extent"] = Extent(v.orthoExtent);
    return j;
  }
  j["target"] = Point(v.target);
  j["azimuth"] = v.azimuth;
  j["inclination"] = v.inclination;
  j["roll"] = v.roll;
  j["distance"] = v.distance;
  j["viewAngle"] = v.viewAngle;
  return j;
}

const char* LayerKindName(LayerKind kind) {
  switch (kind) {
    case LayerKind::Terrain: return "terrain";
    case LayerKind::Vector: return "vector";
    case LayerKind::Mesh: return "mesh";
    case LayerKind::Box: return "box";
    case LayerKind::Group: return "group";
  }
  // Reached only when kind holds a value outside the enumerators above; the layer then gets an
  // empty type.
  return "";
}

// The kind decides which fields follow the common ones; a field that belongs to another kind is
// dropped even when it holds data. A group calls this function again for its members, so nesting
// in the file follows nesting in memory.
Json WriteLayer(const Layer& layer) {
  Json j;
  j["name"] = layer.name;
  j["type"] = LayerKindName(layer.kind);
  j["visible"] = layer.visible;
  j["transparency"] = layer.transparency;
  if (layer.transform) {
    const Transform& t = *layer.transform;
    // A brace list whose elements are all pairs starting with a string becomes a JSON object, not
    // an array. The nested braces further down rely on the same rule.
    j["transform"] = {{"translation", Point(t.translation)},
                      {"scale", Point(t.scale)},
                      {"rotation", Point(t.rotation)},
                      {"center", Point(t.center)}};
  }
  switch (layer.kind) {
    case LayerKind::Terrain:
      // A file name wins over the procedural grid: the grid is written only when the name is
      // empty.
      if (!layer.file.empty()) {
        j["file"] = layer.file;
      } else {
        const ProceduralGrid& g = layer.procedural;
        j["procedural"] = {{"columns", g.columns}, {"rows", g.rows},
                           {"cellSize", g.cellSize}, {"originX", g.originX},
                           {"originY", g.originY},   {"height", g.height},
                           {"seed", g.seed},         {"octaves", g.octaves}};
      }
      if (!layer.ramp.empty()) {
        Json ramp = Json::array();
        for (const RampStop& s : layer.ramp) ramp.push_back({{"height", s.height}, {"color", Rgb(s.color)}});
        j["ramp"] = ramp;
      }
      if (!layer.drape.empty()) j["drape"] = layer.drape;
      break;
    case LayerKind::Vector:
      j["file"] = layer.file;
      j["color"] = Rgb(layer.color);
      j["heightField"] = layer.heightField;
      j["lineWidth"] = layer.lineWidth;
      j["pointSize"] = layer.pointSize;
      break;
    case LayerKind::Mesh:
      j["file"] = layer.file;
      j["color"] = Rgb(layer.color);
      j["origin"] = Point(layer.origin);
      j["scale"] = layer.scale;
      break;
    case LayerKind::Box:
      j["bounds"] = Json::array();
      for (double v : layer.box) j["bounds"].push_back(v);
      j["color"] = Rgb(layer.color);
      break;
    case LayerKind::Group: {
      Json members = Json::array();
      for (const Layer& l : layer.layers) members.push_back(WriteLayer(l));
      j["layers"] = members;
      break;
    }
  }
  return j;
}

// The alternative held by value has to match kind, otherwise std::get throws
// std::bad_variant_access, which WriteSceneFile turns into an error message. Enum and Long both
// hold an int32, but Enum is written as a projection name.
Json WriteValue(ValueKind kind, const Value& value) {
  switch (kind) {
    case ValueKind::Enum: return ProjectionName(std::get<std::int32_t>(value));
    case ValueKind::Long: return std::get<std::int32_t>(value);
    case ValueKind::Double: return std::get<double>(value);
    case ValueKind::Boolean: return std::get<bool>(value);
    case ValueKind::Point: return Point(std::get<Vec3>(value));
    case ValueKind::Envelope: return Extent(std::get<Rect>(value));
    case ValueKind::Color: return Rgb(std::get<Color>(value));
  }
  return nullptr;
}

// Values carry no names of their own: entry i of a keyframe's values belongs to row i of the
// property table for the track's type.
Json WriteTrack(const Track& track) {
  const auto table = PropertiesOf(track.type);
  Json j;
  j["name"] = track.name;
  j["type"] = std::string(TrackTypeName(track.type));
  j["enabled"] = track.enabled;
  if (!track.object.empty()) j["object"] = track.object;
  if (!track.activeProperties.empty()) {
    Json names = Json::array();
    // Each index has to be a valid row of table.
    for (int index : track.activeProperties) names.push_back(std::string(table[std::size_t(index)].name));
    j["properties"] = names;
  }
  Json keyframes = Json::array();
  for (const Keyframe& k : track.keyframes) {
    Json values = Json::object();
    // Stops at the shorter of the two lists. An unset value (monostate) leaves its key out, so
    // values of {unset, 2.5} give one member, named by row 1 of the table; with nothing set the
    // object stays empty.
    for (std::size_t i = 0; i < k.values.size() && i < table.size(); ++i)
      if (!std::holds_alternative<std::monostate>(k.values[i]))
        values[std::string(table[i].name)] = WriteValue(table[i].kind, k.values[i]);
    keyframes.push_back({{"name", k.name}, {"time", k.time}, {"values", values}});
  }
  j["keyframes"] = keyframes;
  return j;
}

Json WritePlay(const PlaySettings& p) {
  Json j;
  j["duration"] = p.duration;
  j["interval"] = Json::array({p.first, p.last});
  j["loop"] = p.loop;
  j["reverse"] = p.reverse;
  j["passes"] = p.passes;
  // The first two cases store a string, the third stores selectedTracks itself.
  switch (p.selection) {
    case Selection::AllTracks: j["select"] = "all"; break;
    case Selection::TracksOfType: j["select"] = std::string(TrackTypeName(p.selectedType)); break;
    case Selection::Tracks: j["select"] = p.selectedTracks; break;
  }
  j["framesPerSecond"] = p.framesPerSecond;
  j["frameSize"] = Json::array({p.width, p.height});
  return j;
}

// Turns a name relative to directory from into one relative to directory to. With from /a/scenes,
// to /a/out and dem.tif, the target is /a/scenes/dem.tif and the result ../scenes/dem.tif.
void Rebase(std::string* file, const std::filesystem::path& from, const std::filesystem::path& to) {
  // An empty name must stay empty: joined to from it would become the directory itself, and
  // WriteLayer would then write a terrain file instead of the procedural grid.
  if (file->empty() || std::filesystem::path(*file).is_absolute()) return;
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::weakly_canonical(std::filesystem::absolute(from / *file, ec), ec);
  const std::filesystem::path base = std::filesystem::weakly_canonical(std::filesystem::absolute(to, ec), ec);
  // This comparison is purely textual, so both sides were made absolute and normalized first. It
  // yields an empty path when no relative form exists, as between two Windows drives; the absolute
  // target is stored then.
  const std::filesystem::path relative = target.lexically_relative(base);
  *file = relative.empty() ? target.string() : relative.generic_string();
}

void RebaseLayers(std::vector<Layer>* layers, const std::filesystem::path& from, const std::filesystem::path& to) {
  for (Layer& layer : *layers) {
    Rebase(&layer.file, from, to);
    Rebase(&layer.drape, from, to);
    RebaseLayers(&layer.layers, from, to);
  }
}

}  // namespace

// Changes the scene in place, including layers nested in groups. Run it once per move: afterwards
// the names are relative to to, so repeating the call with the same from would resolve them
// against the wrong directory.
void RebaseFileNames(SceneDocument* scene, const std::filesystem::path& from, const std::filesystem::path& to) {
  RebaseLayers(&scene->layers, from, to);
}

// Json is an ordered type, so the order of the assignments here is the order of members in the
// file.
std::string WriteScene(const SceneDocument& scene) {
  Json j;
  j["vistaroScene"] = kSceneFormatVersion;
  if (!scene.description.empty()) j["description"] = scene.description;
  if (!scene.spatialReference.empty()) j["spatialReference"] = scene.spatialReference;
  const SceneSettings& s = scene.settings;
  j["sceneGraph"] = {{"verticalExaggeration", s.verticalExaggeration},
                     {"sunAzimuth", s.sunAzimuth},
                     {"sunInclination", s.sunInclination},
                     {"contrast", s.contrast},
                     {"background", Rgb(s.background)}};
  // Assigning an empty array first makes a scene without layers write [] instead of lacking the
  // member.
  j["layers"] = Json::array();
  for (const Layer& l : scene.layers) j["layers"].push_back(WriteLayer(l));
  j["viewers"] = Json::array();
  for (const Viewer& v : scene.viewers) {
    Json viewer = {{"caption", v.caption}};
    if (v.view) viewer["view"] = WriteView(*v.view);
    j["viewers"].push_back(viewer);
  }
  j["bookmarks"] = Json::array();
  for (const Bookmark& b : scene.bookmarks)
    j["bookmarks"].push_back({{"name", b.name}, {"view", WriteView(b.view)}});
  j["tracks"] = Json::array();
  for (const Track& t : scene.tracks) j["tracks"].push_back(WriteTrack(t));
  j["play"] = WritePlay(scene.play);
  // dump throws on strings that are not valid UTF-8 and writes NaN or infinity as null.
  return j.dump(2) + "\n";
}

bool WriteSceneFile(const std::filesystem::path& path, const SceneDocument& scene,
                    std::string* error) {
  std::string text;
  try {
    // The whole text is built before the file is opened, because opening truncates it; a failure
    // here leaves an existing file as it was.
    text = WriteScene(scene);
  } catch (const std::exception& e) {
    *error = e.what();
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so the single test below covers a failed open, write or flush.
  out.close();
  if (!out) {
    *error = "cannot be written";
    return false;
  }
  return true;
}

}  // namespace vistaro::app
