// A scene document made real: the host's scene with its layers, viewers and animation
// (vistaro_model), the bookmarks as the library's Bookmark3D objects, the play
// environment. BuildScene makes it from a document; the Capture functions read what the
// program or the user changed (a track built from a path, bookmarks captured in the
// viewer, a viewer's camera) back into a document.
#pragma once

#include "scene_document.h"

#include "kxanimation/kxanimation.h"
#include "obcore/obcore.h"
#include "stratix/interfaces/stratix.h"
#include "vistaro/content.h"
#include "vistaro/model.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vistaro::app {

struct LiveScene {
  vistaro::SceneBuilder build;
  std::vector<ComPtr<IHostViewer>> viewers;  // in document order; [0] the main viewer
  std::vector<std::pair<std::string, ComPtr<IHostLayer>>> layers;  // every layer, tree order
  std::vector<ComPtr<IBookmark3D>> bookmarks;
  ComPtr<IKxAnimationEnvironment> environment;
  ComPtr<IKxAnimationPlayer> player;  // plays the environment in the scene

  IHostScene* scene() const { return build.scene(); }
  ICamera* MainCamera() const;
  // The layer of that name (the first); null when none.
  IHostLayer* FindLayer(const std::string& name) const;
  // The box of everything the scene graph holds; false when it holds nothing.
  bool Extent(ComPtr<IGeoEnvelope>* extent) const;
};

// Makes the document's scene. File names are taken relative to baseDir. false and *error
// ("layer \"roads\": file roads.geojson: the file does not exist") on the first failure.
bool BuildScene(const SceneDocument& document, const std::filesystem::path& baseDir,
                LiveScene* live, std::string* error);

// Adds one more track to a built scene (the document names its viewers and layers).
bool AddTrack(LiveScene* live, const SceneDocument& document, const Track& track, std::string* error);
// Sets the environment's play settings from the document's.
bool ApplyPlaySettings(LiveScene* live, const SceneDocument& document, std::string* error);

// Builds a track from a path with the library's track builder (CreateTrackFromPath):
// a camera track for the default camera, or a layer track moving the layer; options are
// "name=value" arguments of vistaro::SetTrackFromPathOption.
bool BuildTrackFromPath(const LiveScene& live, IGeoPointCollection* path, IHostLayer* layer,
                        const std::vector<std::string>& options, std::string* error);

// Sets every viewer's window and camera viewport to the frame size.
void SetFrameSize(const LiveScene& live, int width, int height);

// Applies a view to a camera as a bookmark keyframe does (vertical exaggeration put back).
HRESULT ApplyView(const LiveScene& live, ICamera* camera, const View& view);
// The camera's view as a bookmark stores it.
HRESULT CaptureView(ICamera* camera, View* view);

// Replaces the document's tracks and play selection by the scene's.
HRESULT CaptureTracks(const LiveScene& live, SceneDocument* document);
// Replaces the document's bookmarks by the live ones.
HRESULT CaptureBookmarks(const LiveScene& live, SceneDocument* document);
// Replaces each viewer's view by its camera's.
HRESULT CaptureViewers(const LiveScene& live, SceneDocument* document);

// The error object's text after a failed library call, or the code in hex.
std::string DescribeFailure(HRESULT hr);

}  // namespace vistaro::app
