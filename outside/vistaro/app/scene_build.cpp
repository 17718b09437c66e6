// A document made into the host's scene: layers with their data, settings, viewers,
// bookmarks, tracks with keyframes and the play settings.
#include "keyframe_values.h"
#include "live_scene.h"

#include "platform/error_info.h"
#include "vistaro/track_options.h"
#include "platform/text.h"

#include <cstdio>

namespace vistaro::app {

namespace {

// Wraps a pointer for a call without taking a reference. The object must outlive the VARIANT, and
// the VARIANT must not be passed to VariantClear, which would release a reference that was not
// added here.
VARIANT Borrowed(IUnknown* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  v.punkVal = object;
  return v;
}

std::u16string Wide(const std::string& text) { return platform::Utf8ToUtf16(text); }

// Gives the loader's own codes a readable text; any other code goes to DescribeFailure, which
// looks at the error object first.
std::string LoadFailure(HRESULT hr) {
  switch (hr) {
    case VISTARO_E_FILE_NOT_FOUND: return "the file does not exist";
    case VISTARO_E_UNREADABLE: return "the file is in no format that can be read, or is corrupt";
    case VISTARO_E_WRONG_KIND: return "the file holds no data of the layer's kind";
    case VISTARO_E_TOO_LARGE: return "the data is larger than the loader takes";
    case VISTARO_E_PROJECTION: return "the data cannot be transformed into the scene's reference";
    default: return DescribeFailure(hr);
  }
}

// Channels are expected in 0..255; the narrowing keeps the low byte, so 300 would become 44.
vistaro::Rgb Rgb(const Color& c) {
  return {std::uint8_t(c.red), std::uint8_t(c.green), std::uint8_t(c.blue)};
}

// Carries a document into a LiveScene. It holds references to both, so they must outlive it, and
// each step stores what it makes in live_ for later steps to find. The free functions below create
// one for a single call: BuildScene runs all the steps, while AddTrack and ApplyPlaySettings run
// one step on a scene that is built already.
class Builder {
 public:
  Builder(const SceneDocument& document, const std::filesystem::path& baseDir, LiveScene* live)
      : doc_(document), base_(baseDir), live_(*live) {}

  // The order matters. Viewers zoom to the extent of the layers, tracks look up layers by name and
  // need at least one viewer, and the play settings select tracks that must already be in the
  // scene. The first failure stops the build and leaves *live partly filled.
  bool Build(std::string* error) {
    if (!live_.build) return Fail(error, "the host's scene cannot be made");
    if (!doc_.spatialReference.empty() &&
        FAILED(vistaro::SetSceneSpatialReference(scene(), doc_.spatialReference.c_str())))
      return Fail(error, "spatialReference: " + doc_.spatialReference + " is no spatial reference");
    for (const Layer& layer : doc_.layers)
      if (!AddLayer(layer, nullptr, error)) return false;
    if (!ApplySettings(error)) return false;
    if (!AddViewers(error)) return false;
    if (!AddBookmarks(error)) return false;
    if (!AddTracks(error)) return false;
    return ApplyPlay(error);
  }

  // One more track, and the play settings alone, for a scene built already.
  bool AddTrack(const Track& t, std::string* error);
  bool ApplyPlay(std::string* error);

 private:
  IHostScene* scene() const { return live_.scene(); }

  static bool Fail(std::string* error, std::string what) {
    *error = std::move(what);
    return false;
  }

  // An absolute path stays as it is; with the base /data/demo, roads.geojson becomes
  // /data/demo/roads.geojson.
  std::string Resolve(const std::string& file) const {
    const std::filesystem::path path(file);
    return (path.is_absolute() ? path : base_ / path).string();
  }

  // Makes one layer under parent (null for the top level), then its members by recursion with the
  // new layer as their parent. The variable file collects the path to name in an error and stays
  // empty for kinds that read none.
  bool AddLayer(const Layer& layer, IHostLayer* parent, std::string* error) {
    const std::u16string name = Wide(layer.name);
    ComPtr<IHostLayer> made;
    HRESULT hr = E_FAIL;
    std::string file;
    switch (layer.kind) {
      case LayerKind::Terrain: {
        vistaro::TerrainOptions options;
        for (const RampStop& s : layer.ramp) options.ramp.push_back({s.height, Rgb(s.color)});
        const std::string drape = layer.drape.empty() ? "" : Resolve(layer.drape);
        // The options keep a bare pointer into the local string drape, which therefore has to live
        // until the add call below has returned.
        if (!drape.empty()) options.drape = drape.c_str();
        // A terrain without a file is generated from the grid parameters; a drape image can be
        // laid over either sort.
        if (layer.file.empty()) {
          const ProceduralGrid& g = layer.procedural;
          vistaro::ProceduralTerrain grid;
          grid.columns = g.columns;
          grid.rows = g.rows;
          grid.cellSize = g.cellSize;
          grid.originX = g.originX;
          grid.originY = g.originY;
          grid.height = g.height;
          grid.seed = g.seed;
          grid.octaves = g.octaves;
          hr = vistaro::AddProceduralTerrainLayer(scene(), parent, name.c_str(), grid, options, made.put());
        } else {
          file = Resolve(layer.file);
          hr = vistaro::AddTerrainLayer(scene(), parent, name.c_str(), file.c_str(), options, made.put());
        }
        // A generated terrain has no file of its own, so a failure with a drape names the drape.
        // For a terrain read from a file, the terrain's file is named.
        if (FAILED(hr) && !drape.empty() && file.empty()) file = drape;
        break;
      }
      case LayerKind::Vector: {
        vistaro::VectorOptions options;
        options.color = Rgb(layer.color);
        options.heightField = layer.heightField.c_str();
        options.lineWidth = float(layer.lineWidth);
        options.pointSize = float(layer.pointSize);
        file = Resolve(layer.file);
        hr = vistaro::AddVectorLayer(scene(), parent, name.c_str(), file.c_str(), options, made.put());
        break;
      }
      case LayerKind::Mesh: {
        vistaro::MeshOptions options;
        options.origin = {layer.origin.x, layer.origin.y, layer.origin.z};
        options.scale = layer.scale;
        options.color = Rgb(layer.color);
        file = Resolve(layer.file);
        hr = vistaro::AddMeshLayer(scene(), parent, name.c_str(), file.c_str(), options, made.put());
        break;
      }
      case LayerKind::Box: {
        const auto& b = layer.box;
        hr = vistaro::AddBoxLayer(scene(), parent, name.c_str(), {b[0], b[1], b[2], b[3], b[4], b[5]},
                                  Rgb(layer.color), made.put());
        break;
      }
      case LayerKind::Group:
        hr = vistaro::AddGroupLayer(scene(), parent, name.c_str(), VARIANT_TRUE, made.put());
        break;
    }
    // A success code without a layer counts as a failure too and is reported as E_FAIL.
    if (FAILED(hr) || !made) {
      std::string what = "layer \"" + layer.name + "\": ";
      if (!file.empty()) what += file + ": ";
      return Fail(error, what + LoadFailure(FAILED(hr) ? hr : E_FAIL));
    }
    // Registered before its members, so parents precede children in live_.layers, and FindLayer
    // returns the earliest of several layers with the same name.
    live_.layers.emplace_back(layer.name, made);
    for (const Layer& member : layer.layers)
      if (!AddLayer(member, made.get(), error)) return false;
    // A group's own state is set after all its members have been added.
    return ApplyLayerState(layer, made.get(), error);
  }

  // Visibility, transparency and the transform through a layer keyframe, as an animation
  // would set them.
  bool ApplyLayerState(const Layer& layer, IHostLayer* made, std::string* error) {
    // A visible, opaque layer without a transform needs no keyframe and keeps the state it was
    // created with.
    if (layer.visible && layer.transparency == 0 && !layer.transform) return true;
    std::vector<Value> values(PropertiesOf(TrackType::Layer).size());
    values[0] = layer.visible;
    values[1] = std::int32_t(layer.transparency);
    // Without a transform, slots 2 to 5 stay empty and so inactive, and the keyframe carries
    // visibility and transparency alone.
    if (layer.transform) {
      values[2] = layer.transform->translation;
      values[3] = layer.transform->scale;
      values[4] = layer.transform->rotation;
      values[5] = layer.transform->center;
    }
    ComPtr<IKeyframe> keyframe = ObCreate<IKeyframe>(CLSID_LayerKeyframe);
    HRESULT hr = keyframe ? PutKeyframeValues(keyframe.get(), TrackType::Layer, values) : E_FAIL;
    if (SUCCEEDED(hr)) hr = keyframe->ApplyToObject(scene(), Borrowed(made));
    if (SUCCEEDED(hr) && layer.transform) hr = keyframe->RefreshObject(scene(), Borrowed(made));
    if (FAILED(hr)) return Fail(error, "layer \"" + layer.name + "\": " + DescribeFailure(hr));
    return true;
  }

  // Sends the document's settings through a scene keyframe, as layers do with their state. The
  // slots follow the scene table; sun angles and contrast are cast to int32 because their kind
  // there is Long, and PutValue would throw on a double.
  bool ApplySettings(std::string* error) {
    const SceneSettings& s = doc_.settings;
    std::vector<Value> values(PropertiesOf(TrackType::Scene).size());
    values[0] = s.verticalExaggeration;
    values[1] = std::int32_t(s.sunAzimuth);
    values[2] = std::int32_t(s.sunInclination);
    values[3] = std::int32_t(s.contrast);
    values[4] = s.background;
    ComPtr<IKeyframe> keyframe = ObCreate<IKeyframe>(CLSID_SceneKeyframe);
    HRESULT hr = keyframe ? PutKeyframeValues(keyframe.get(), TrackType::Scene, values) : E_FAIL;
    if (SUCCEEDED(hr)) hr = keyframe->ApplyToObject(scene(), Borrowed(scene()));
    if (SUCCEEDED(hr)) hr = keyframe->RefreshObject(scene(), Borrowed(scene()));
    if (FAILED(hr)) return Fail(error, "sceneGraph: " + DescribeFailure(hr));
    return true;
  }

  bool AddViewers(std::string* error) {
    std::vector<Viewer> viewers = doc_.viewers;
    // A document without viewers gets one called "Main". This works on a copy, so the document
    // stays unchanged, and live_.viewers holds at least one entry after success.
    if (viewers.empty()) viewers.push_back({"Main", std::nullopt});
    ComPtr<IGeoEnvelope> extent;
    // The result is not tested because extent stays null when the scene holds nothing, and that
    // selects the sphere around the origin below.
    live_.Extent(&extent);
    for (const Viewer& v : viewers) {
      ComPtr<IHostViewer> viewer = live_.build.Viewer(Wide(v.caption).c_str());
      ComPtr<ICamera> camera;
      if (!viewer || FAILED(viewer->GetCamera(camera.put())) || !camera)
        return Fail(error, "viewer \"" + v.caption + "\": no camera (the library cannot be reached)");
      live_.viewers.push_back(viewer);
      vistaro::SetViewerWindowSize(viewer.get(), doc_.play.width, doc_.play.height);
      camera->SetViewport(0, 0, doc_.play.width, doc_.play.height);
      // The default view first: a bookmark's view turns the camera about its view offset,
      // which a new camera does not have yet.
      HRESULT hr = extent ? camera->ZoomToExtent(extent.get())
                          : camera->ZoomToSphere(MakePoint({0, 0, 0}).get(), 1000);
      if (SUCCEEDED(hr) && v.view) hr = ApplyView(live_, camera.get(), *v.view);
      if (FAILED(hr)) return Fail(error, "viewer \"" + v.caption + "\": " + DescribeFailure(hr));
    }
    // The first viewer is the main one, which is also what MainCamera and unnamed camera tracks
    // use.
    com_query<IHostViewerWindows>(scene())->SetActiveViewer(live_.viewers[0].get());
    return true;
  }

  bool AddBookmarks(std::string* error) {
    for (const Bookmark& b : doc_.bookmarks) {
      ComPtr<IBookmark3D> bookmark = ObCreate<IBookmark3D>(CLSID_Bookmark3D);
      // Bookmark and keyframe are two interfaces of one object, so the name set through one and
      // the values written through the other end up in the same bookmark.
      ComPtr<IKeyframe> keyframe = com_query<IKeyframe>(bookmark.get());
      HRESULT hr = keyframe ? bookmark->SetName(BString(Wide(b.name).c_str()).get()) : E_FAIL;
      if (SUCCEEDED(hr)) hr = PutKeyframeValues(keyframe.get(), TrackType::Camera, ViewValues(b.view));
      if (FAILED(hr)) return Fail(error, "bookmark \"" + b.name + "\": " + DescribeFailure(hr));
      live_.bookmarks.push_back(bookmark);
    }
    return true;
  }

  // Returns the object a track animates as a borrowed pointer, or null when no layer has the name.
  // The scene, live_.layers and the viewers hold the references.
  IUnknown* TrackObject(const Track& t) const {
    switch (t.type) {
      case TrackType::Scene: return scene();
      case TrackType::Layer: return live_.FindLayer(t.object);
      case TrackType::Camera: {
        // Starts from the main viewer, so an empty or unmatched name yields its camera. The loop
        // runs to the end, so the last of several equal captions wins.
        IHostViewer* viewer = live_.viewers[0].get();
        for (std::size_t i = 0; i < live_.viewers.size(); ++i) {
          // Past the document's list there is only the viewer that AddViewers made up, hence the
          // same name "Main".
          const std::string caption = i < doc_.viewers.size() ? doc_.viewers[i].caption : "Main";
          if (caption == t.object) viewer = live_.viewers[i].get();
        }
        ComPtr<ICamera> camera;
        viewer->GetCamera(camera.put());
        return camera.get();  // the viewer keeps its reference
      }
    }
    return nullptr;
  }

  bool AddTracks(std::string* error) {
    for (const Track& t : doc_.tracks)
      if (!AddTrack(t, error)) return false;
    return true;
  }

  const SceneDocument& doc_;
  std::filesystem::path base_;
  LiveScene& live_;
};

// Builds the track completely, with name, type, object, active properties and keyframes, before
// handing it to the scene's store. A failure on the way returns early, so a half-made track does
// not get into the store.
bool Builder::AddTrack(const Track& t, std::string* error) {
  ComPtr<IHostAnimationTracks> store = com_query<IHostAnimationTracks>(scene());
  const std::string where = "track \"" + t.name + "\": ";
  ComPtr<IKxAnimationTrack> track = ObCreate<IKxAnimationTrack>(CLSID_GenericAnimationTrack);
  ComPtr<IKxAnimationTrackKeyframes> keyframes = com_query<IKxAnimationTrackKeyframes>(track.get());
  ComPtr<IKxAnimationType> type = ObCreate<IKxAnimationType>(AnimationTypeClass(t.type));
  IUnknown* object = TrackObject(t);
  if (!store || !keyframes || !type) return Fail(error, where + "the animation component cannot be reached");
  if (!object) return Fail(error, where + "no object called \"" + t.object + "\"");
  HRESULT hr = track->SetName(BString(Wide(t.name).c_str()).get());
  if (SUCCEEDED(hr)) hr = track->SetAnimationType(type.get());
  if (SUCCEEDED(hr)) hr = track->SetIsEnabled(t.enabled ? VARIANT_TRUE : VARIANT_FALSE);
  if (SUCCEEDED(hr)) hr = track->AttachObject(object);
  // A camera track that names no viewer is attached to the main viewer's camera and also marked as
  // using the default camera.
  if (SUCCEEDED(hr) && t.type == TrackType::Camera && t.object.empty())
    hr = track->SetUsesDefaultCamera(VARIANT_TRUE);
  // An empty list means the document makes no choice, so the track's own active properties are
  // left as they are.
  if (SUCCEEDED(hr) && !t.activeProperties.empty()) {
    ComPtr<ILongArray> active = ObCreate<ILongArray>(CLSID_LongArray);
    if (!active) hr = E_FAIL;
    for (int index : t.activeProperties)
      if (active) active->Add(index);
    if (SUCCEEDED(hr)) hr = keyframes->SetActiveProperties(active.get());
  }
  // Keyframes go in one by one in document order. If an earlier step failed, the loop does not
  // start and the error below names the track alone; inside the loop the message adds the
  // keyframe's index, counted from 0.
  for (std::size_t i = 0; SUCCEEDED(hr) && i < t.keyframes.size(); ++i) {
    const Keyframe& k = t.keyframes[i];
    ComPtr<IKeyframe> keyframe = ObCreate<IKeyframe>(KeyframeClass(t.type));
    if (!keyframe) return Fail(error, where + "keyframes cannot be made");
    hr = keyframe->SetName(BString(Wide(k.name).c_str()).get());
    if (SUCCEEDED(hr)) hr = keyframe->SetTimeStamp(k.time);
    // Each keyframe activates the properties it has values for, separately from the track's list
    // above.
    if (SUCCEEDED(hr)) hr = PutKeyframeValues(keyframe.get(), t.type, k.values);
    if (SUCCEEDED(hr)) hr = keyframes->InsertKeyframe(com_query<IKxKeyframe>(keyframe.get()).get(), -1);
    if (FAILED(hr)) return Fail(error, where + "keyframe " + std::to_string(i) + ": " + DescribeFailure(hr));
  }
  if (SUCCEEDED(hr)) hr = store->AddTrack(track.get());
  if (FAILED(hr)) return Fail(error, where + DescribeFailure(hr));
  return true;
}

// Writes the document's play settings into the environment and then connects the player to it.
// Environment and player are made on the first call and reused, so a later call changes the
// settings of the same objects.
bool Builder::ApplyPlay(std::string* error) {
  if (!live_.environment) {
    ComPtr<IAnimationExtension> extension;
    // The environment is the one the scene's animation extension holds, not a new one.
    com_query<IHostAnimationSupport>(scene())->GetAnimationExtension(extension.put());
    if (extension) extension->GetEnvironment(live_.environment.put());
  }
  if (!live_.player) live_.player = ObCreate<IKxAnimationPlayer>(CLSID_GenericAnimationPlayer);
  if (!live_.environment || !live_.player) return Fail(error, "the animation component cannot be reached");
  const PlaySettings& p = doc_.play;
  IKxAnimationEnvironment* e = live_.environment.get();
  HRESULT hr = e->SetDoubleSetting(p.duration);
  if (SUCCEEDED(hr)) hr = e->SetIntervalSetting(p.first, p.last);
  if (SUCCEEDED(hr)) hr = e->SetFlagSetting(p.loop ? VARIANT_TRUE : VARIANT_FALSE);
  if (SUCCEEDED(hr)) hr = e->SetSecondFlagSetting(p.reverse ? VARIANT_TRUE : VARIANT_FALSE);
  if (SUCCEEDED(hr)) hr = e->SetCountSetting(p.passes);
  // The type is passed on only for this selection; with the others, the environment's type is not
  // touched here.
  if (SUCCEEDED(hr) && p.selection == Selection::TracksOfType)
    hr = e->SetAnimationType(ObCreate<IKxAnimationType>(AnimationTypeClass(p.selectedType)).get());
  if (SUCCEEDED(hr) && p.selection == Selection::Tracks) {
    ComPtr<IObjectArray> selected = ObCreate<IObjectArray>(CLSID_ObjectArray);
    ComPtr<IObjectArray> tracks;
    com_query<IHostAnimationTracks>(scene())->GetTracks(tracks.put());
    if (!selected || !tracks) hr = E_FAIL;
    // Selected tracks are found by name in the document, and the position there serves as the
    // index into the scene's list. Both must therefore have the same order: with tracks a and b,
    // selecting "b" takes item 1. A name used twice selects both tracks, and a name without a
    // match adds nothing.
    for (const std::string& name : p.selectedTracks)
      for (std::size_t i = 0; SUCCEEDED(hr) && i < doc_.tracks.size(); ++i)
        if (doc_.tracks[i].name == name) {
          ComPtr<IUnknown> track;
          tracks->GetItem(LONG(i), track.put());
          selected->Add(track.get());
        }
    if (SUCCEEDED(hr)) hr = e->SetTrackSelection(selected.get());
  }
  // The enumerator is passed as a plain number, so Selection's values have to agree with the
  // library's selection options.
  if (SUCCEEDED(hr)) hr = e->SetSelectionOption(LONG(p.selection));
  // The player gets the environment after all settings are in it, and then the scene as the
  // container to play in.
  if (SUCCEEDED(hr)) hr = live_.player->SetEnvironment(e);
  if (SUCCEEDED(hr)) hr = live_.player->SetContainer(scene());
  if (FAILED(hr)) return Fail(error, "play: " + DescribeFailure(hr));
  return true;
}


}  // namespace

// Null without viewers or when the first has no camera. The caller gets no reference of its own
// and must not release the pointer.
ICamera* LiveScene::MainCamera() const {
  if (viewers.empty()) return nullptr;
  ComPtr<ICamera> camera;
  viewers[0]->GetCamera(camera.put());
  return camera.get();  // the viewer keeps its reference
}

IHostLayer* LiveScene::FindLayer(const std::string& name) const {
  for (const auto& [layerName, layer] : layers)
    if (layerName == name) return layer.get();
  return nullptr;
}

// Walks from the scene graph to its root node and asks that for the box. S_OK is tested exactly,
// because another success code or a null box means there is no extent to use.
bool LiveScene::Extent(ComPtr<IGeoEnvelope>* extent) const {
  ComPtr<IHostSceneGraph> graph;
  scene()->GetSceneGraph(graph.put());
  ComPtr<ISceneGraphNodes> nodes = com_query<ISceneGraphNodes>(graph.get());
  ComPtr<ISceneGraphNode> root;
  if (!nodes || FAILED(nodes->GetRootNode(root.put())) || !root) return false;
  return root->GetExtent(SceneNodeExtentAll, extent->put()) == S_OK && *extent;
}

bool BuildScene(const SceneDocument& document, const std::filesystem::path& baseDir,
                LiveScene* live, std::string* error) {
  return Builder(document, baseDir, live).Build(error);
}

bool AddTrack(LiveScene* live, const SceneDocument& document, const Track& track, std::string* error) {
  // The base directory can be empty because adding a track reads no files. The document is still
  // needed for the viewer captions in TrackObject, whereas the track itself may come from
  // elsewhere.
  return Builder(document, {}, live).AddTrack(track, error);
}

bool ApplyPlaySettings(LiveScene* live, const SceneDocument& document, std::string* error) {
  return Builder(document, {}, live).ApplyPlay(error);
}

// Collects scene, environment, type, path and options in one settings object and passes it to the
// library's builder. The new track is not handed back; the return value reports success alone.
bool BuildTrackFromPath(const LiveScene& live, IGeoPointCollection* path, IHostLayer* layer,
                        const std::vector<std::string>& options, std::string* error) {
  ComPtr<ITrackFromPathOptions> settings;
  ComPtr<IKxAnimationUtilsImplPriv> utils = ObCreate<IKxAnimationUtilsImplPriv>(CLSID_SceneAnimationUtils);
  // The layer argument decides the kind of track: a layer gives a layer track, null gives a camera
  // track.
  ComPtr<IKxAnimationType> type =
      ObCreate<IKxAnimationType>(layer ? CLSID_AnimationTypeLayer : CLSID_AnimationTypeCamera);
  if (FAILED(vistaro::CreateTrackFromPathOptions(settings.put())) || !utils || !type) {
    *error = "the track builder cannot be reached";
    return false;
  }
  settings->SetScene(live.scene());
  settings->SetAnimationEnvironment(live.environment.get());
  settings->SetAnimationType(type.get());
  settings->SetPath(path);
  if (layer) settings->SetLayer(layer);
  // Options are checked one at a time before the builder runs, so an unknown one ends the call
  // with no track built.
  for (const std::string& option : options)
    if (FAILED(vistaro::SetTrackFromPathOption(settings.get(), option.c_str()))) {
      *error = "\"" + option + "\" is no option of the track builder";
      return false;
    }
  const HRESULT hr = utils->CreateTrackFromPath(settings.get());
  if (FAILED(hr)) {
    *error = "the track cannot be built from the path: " + DescribeFailure(hr);
    return false;
  }
  return true;
}

// Window and viewport are set together so that the camera works with the size actually drawn. A
// viewer without a camera gets the window size and is otherwise skipped.
void SetFrameSize(const LiveScene& live, int width, int height) {
  for (const ComPtr<IHostViewer>& viewer : live.viewers) {
    vistaro::SetViewerWindowSize(viewer.get(), width, height);
    ComPtr<ICamera> camera;
    if (SUCCEEDED(viewer->GetCamera(camera.put())) && camera) camera->SetViewport(0, 0, width, height);
  }
}

// Uses a temporary bookmark object as the keyframe. ViewValues fills the slots of the view's
// projection alone, so the fields of the other projection are not activated.
HRESULT ApplyView(const LiveScene& live, ICamera* camera, const View& view) {
  ComPtr<IKeyframe> keyframe = ObCreate<IKeyframe>(CLSID_Bookmark3D);
  if (!keyframe) return E_FAIL;
  HRESULT hr = PutKeyframeValues(keyframe.get(), TrackType::Camera, ViewValues(view));
  if (SUCCEEDED(hr)) hr = keyframe->ApplyToObject(live.scene(), Borrowed(camera));
  return hr;
}

// The reverse of ApplyView: the library captures the camera into a temporary bookmark, whose
// active properties are then read back as a view. *view is written on success and keeps its old
// content otherwise.
HRESULT CaptureView(ICamera* camera, View* view) {
  ComPtr<IBookmark3D> bookmark = ObCreate<IBookmark3D>(CLSID_Bookmark3D);
  ComPtr<IKeyframe> keyframe = com_query<IKeyframe>(bookmark.get());
  if (!keyframe) return E_FAIL;
  HRESULT hr = bookmark->CaptureCamera(camera);
  // A success code other than S_OK is turned into E_FAIL, so a caller testing with FAILED does not
  // take an unfilled view for a captured one.
  if (hr != S_OK) return FAILED(hr) ? hr : E_FAIL;
  std::vector<Value> values;
  hr = GetKeyframeValues(keyframe.get(), TrackType::Camera, &values);
  if (SUCCEEDED(hr)) *view = ValuesView(values);
  return hr;
}

// As in COM, GetErrorInfo hands over the thread's error object and clears it. Call this once,
// right after the failed call; a second call for the same failure falls back to the code.
std::string DescribeFailure(HRESULT hr) {
  ComPtr<IErrorInfo> info;
  if (GetErrorInfo(0, info.put()) == S_OK && info) {
    BString description;
    if (SUCCEEDED(info->GetDescription(&description)) && !description.IsEmpty())
      return description.utf8();
  }
  char code[32];
  // The cast to unsigned fits %08X, so E_FAIL prints as "failed with 0x80004005", which fits the
  // buffer with room to spare.
  std::snprintf(code, sizeof code, "failed with 0x%08X", unsigned(hr));
  return code;
}

}  // namespace vistaro::app
