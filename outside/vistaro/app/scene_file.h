// The scene file: JSON (examples/vistaro-scene.schema.json describes it) read into a
// SceneDocument and written from one. The reader checks every value, count and size
// against the limits below and the references between the parts (a track's layer or
// viewer, the tracks the play settings select); the first fault ends the read with its
// line and what is wrong. Reading needs nothing but the text: no file, no library object.
#pragma once

#include "scene_document.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vistaro::app {

// The format's version this program reads and writes ("vistaroScene": 1).
inline constexpr int kSceneFormatVersion = 1;

// Limits of a scene file.
inline constexpr std::size_t kMaxSceneFileBytes = 32u << 20;
inline constexpr std::size_t kMaxNameBytes = 256;
inline constexpr std::size_t kMaxPathBytes = 4096;
inline constexpr int kMaxLayers = 1024;  // in all, nested ones included
inline constexpr int kMaxLayerDepth = 8;
inline constexpr int kMaxTerrainSide = 4097;  // posts per side of a procedural terrain
inline constexpr int kMaxRampStops = 64;
inline constexpr int kMaxViewers = 16;
inline constexpr int kMaxBookmarks = 1000;
inline constexpr int kMaxTracks = 256;
inline constexpr int kMaxKeyframes = 1 << 20;  // in all tracks together
inline constexpr double kMaxCoordinate = 1e9;  // |x|, |y|, |z| in world units
inline constexpr double kMaxDuration = 86400;  // seconds per pass
inline constexpr int kMaxPasses = 1000000;
inline constexpr int kMaxFramesPerSecond = 120;
inline constexpr int kMinFrameSide = 16;
inline constexpr int kMaxFrameSide = 4096;

struct SceneFileError {
  int line = 0;  // 1-based; 0 when the fault has no line (the file cannot be read)
  std::string message;
};

// Reads a scene file's text into *scene, which should be a fresh document; on failure it
// holds what was read before the fault.
std::optional<SceneFileError> ReadScene(std::string_view text, SceneDocument* scene);
// The same from a file: a file that cannot be read or is larger than kMaxSceneFileBytes
// gives an error without a line.
std::optional<SceneFileError> ReadSceneFile(const std::filesystem::path& path,
                                            SceneDocument* scene);

// The document as JSON text, two spaces of indent, ending with a line break.
std::string WriteScene(const SceneDocument& scene);
// Writes it to a file (replacing it); false and *error on failure.
bool WriteSceneFile(const std::filesystem::path& path, const SceneDocument& scene,
                    std::string* error);

// Rewrites the document's relative file names, taken relative to folder `from`, as names
// relative to folder `to` (where the document is to be written).
void RebaseFileNames(SceneDocument* scene, const std::filesystem::path& from, const std::filesystem::path& to);

// "FILE:LINE: message" (no line part for line 0).
std::string FormatSceneError(const std::filesystem::path& path, const SceneFileError& error);

}  // namespace vistaro::app
