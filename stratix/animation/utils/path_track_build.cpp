/*
 * Builds an animation track whose keyframes follow a 3D path, for either the scene's camera or one
 * layer. BuildTrackFromPath checks the options and path, resolves them into a Subject and computes
 * one pose per vertex. It then picks or creates a track and makes the keyframes aside, and after
 * that fills the track and changes the scene's tracks and the environment. Camera keyframes are
 * captured from the live camera, which therefore moves through the poses during the build;
 * CameraRestore puts it back unless Keep is reached.
 */
#include "animation/utils/path_track_build.h"

#include "animation/types/layer_keyframe.h"
#include "animation/utils/scene_animation_utils.h"
#include "math/constants.h"
#include "module/module.h"
#include "resources/string_ids.h"
#include "stratix/host/bounding_box.h"
#include "stratix/interfaces/camera.h"
#include "stratix/interfaces/classes.h"
#include "stratix/interfaces/keyframe.h"

#include <cmath>

namespace stratix::path_track {

namespace {

// The layer keyframe's properties a path moves.
constexpr LONG kTranslationProperty = layer_keyframe::kTranslation;
constexpr LONG kRotationProperty = layer_keyframe::kRotation;

HRESULT Fail(const char* problem) { return Refuse(E_FAIL, kUtilsCalls, kBuildOperation, problem); }

// A failed creation: out of memory says so, anything else is E_FAIL.
HRESULT CreationFailure(HRESULT hr) { return hr == E_OUTOFMEMORY ? hr : E_FAIL; }

// Both present and the same object, or their class identifier objects equal.
bool SameType(IKxAnimationType* a, IKxAnimationType* b) {
  // A null on either side means no match, so a type object that could not be created ends in
  // OpenSubject's refusal. Calls that fail while the identifiers are compared count as different
  // too.
  if (!a || !b) return false;
  if (com_same_object(a, b)) return true;
  ComPtr<IUidObject> idA, idB;
  if (FAILED(a->GetClassId(idA.put())) || FAILED(b->GetClassId(idB.put())) || !idA || !idB)
    return false;
  VARIANT_BOOL equal = VARIANT_FALSE;
  return SUCCEEDED(idA->IsEqual(idB.get(), &equal)) && equal != VARIANT_FALSE;
}

// What the track animates, and where.
struct Subject {
  bool cameraMode = true;
  ComPtr<IHostScene> scene;
  ComPtr<IAnimationContainer> container;  // may be null
  ComPtr<IHostAnimationTracks> tracks;
  ComPtr<IUnknown> animated;   // the camera's or the layer's identity
  ComPtr<ICamera> camera;
  double verticalExaggeration = 1;
  WKSPointZ centre{};          // layer mode: the centre of the layer's extent
};

// A usable box: x and y bounds finite and in order; missing heights count as 0.
bool UsableExtent(IGeoEnvelope* envelope, BoundingBox& box) {
  if (IsNullOrEmpty(envelope) || FAILED(ReadBoundingBox(envelope, &box))) return false;
  box.ZeroMissingHeights();
  for (double v : {box.xmin, box.ymin, box.zmin, box.xmax, box.ymax, box.zmax})
    if (!std::isfinite(v)) return false;
  // Equal bounds pass, so a layer whose extent is a single point still has a centre.
  return box.xmin <= box.xmax && box.ymin <= box.ymax;
}

// The layer's extent: its scene-graph node's, else the layer's own.
HRESULT LayerCentre(IHostScene* scene, IUnknown* layer, WKSPointZ& centre) {
  BoundingBox box;
  ComPtr<IHostSceneGraph> sceneGraph;
  scene->GetSceneGraph(sceneGraph.put());
  if (const ComPtr<ISceneGraphNodes> nodes = com_query<ISceneGraphNodes>(sceneGraph.get())) {
    ComPtr<ISceneGraphNode> node;
    ComPtr<IGeoEnvelope> extent;
    // A failure on this route, an unusable extent included, falls through to the layer's own
    // extent below.
    if (SUCCEEDED(nodes->GetLayerNode(layer, node.put())) && node &&
        SUCCEEDED(node->GetExtent(SceneNodeExtentAll, extent.put())) &&
        UsableExtent(extent.get(), box)) {
      centre = box.Centre();
      return S_OK;
    }
  }
  if (const ComPtr<IHostLayerExtent> own = com_query<IHostLayerExtent>(layer)) {
    ComPtr<IGeoEnvelope> extent;
    if (SUCCEEDED(own->GetExtent(extent.put())) && UsableExtent(extent.get(), box)) {
      centre = box.Centre();
      return S_OK;
    }
  }
  return Fail("layer has no extent");
}

HRESULT OpenSubject(ITrackFromPathOptions* options, const PathOptions& read, Subject& subject) {
  const ComPtr<IKxAnimationType> cameraType =
      ObCreate<IKxAnimationType>(CLSID_AnimationTypeCamera);
  const ComPtr<IKxAnimationType> layerType = ObCreate<IKxAnimationType>(CLSID_AnimationTypeLayer);
  if (SameType(read.type.get(), cameraType.get()))
    subject.cameraMode = true;
  else if (SameType(read.type.get(), layerType.get()))
    subject.cameraMode = false;
  else
    return Fail("type is neither the camera type nor the layer type");

  subject.scene = com_query<IHostScene>(read.scene.get());
  if (!subject.scene) return Fail("scene object is no scene");
  subject.container = com_query<IAnimationContainer>(read.scene.get());
  subject.tracks = com_query<IHostAnimationTracks>(read.scene.get());
  if (!subject.tracks) return Fail("scene keeps no animation tracks");

  if (subject.cameraMode) {
    Variant object;
    // The result is not examined because the variant's content decides: unless it is a VT_UNKNOWN
    // that answers as a camera, the build is refused below.
    read.type->GetObjectAt(subject.container.get(), 0, &object);
    if (object.get().vt == VT_UNKNOWN) subject.camera = com_query<ICamera>(object.get().punkVal);
    if (!subject.camera) return Fail("scene has no camera");
    subject.animated = subject.camera.query<IUnknown>();
    // Exaggeration is optional: a failing call, or a factor that is zero, negative or not finite,
    // leaves it at 1.
    ComPtr<IHostSceneGraph> sceneGraph;
    double factor = 1;
    if (SUCCEEDED(subject.scene->GetSceneGraph(sceneGraph.put())) && sceneGraph &&
        SUCCEEDED(sceneGraph->GetVerticalExaggeration(&factor)) && std::isfinite(factor) &&
        factor > 0)
      subject.verticalExaggeration = factor;
    return S_OK;
  }
  ComPtr<IUnknown> layer;
  const HRESULT hr = options->GetLayer(layer.put());
  if (FAILED(hr)) return Refuse(E_FAIL, kUtilsCalls, kBuildOperation, "GetLayer failed", LONG(hr));
  const ComPtr<IHostLayer> hostLayer = com_query<IHostLayer>(layer.get());
  if (!hostLayer) return Fail("options give no layer");
  subject.animated = hostLayer.query<IUnknown>();
  return LayerCentre(subject.scene.get(), subject.animated.get(), subject.centre);
}

// The tracks of the type on the object, from the last: the one to reuse (reuse TRUE, the
// same name ignoring case, the last in the scene's list) and the others to disable.
struct TrackChoice {
  ComPtr<IKxAnimationTrack> chosen;
  std::vector<ComPtr<IKxAnimationTrack>> others;
};

// Walks the list backwards, so the first match is the last in the scene's list. With tracks Fly,
// Tour, Fly on the camera, reuse on and the name FLY, the third is chosen and the other two are
// left to be disabled. If the list cannot be read, the choice stays empty and a new track is made.
TrackChoice ChooseTrack(const Subject& subject, const PathOptions& read, const String& name) {
  TrackChoice choice;
  ComPtr<IObjectArray> list;
  subject.tracks->GetTracksOfType(read.type.get(), list.put());
  LONG count = 0;
  if (!list || FAILED(list->GetCount(&count))) return choice;
  for (LONG i = count - 1; i >= 0; --i) {
    ComPtr<IUnknown> item;
    if (FAILED(list->GetItem(i, item.put()))) continue;
    const ComPtr<IKxAnimationTrack> track = com_query<IKxAnimationTrack>(item.get());
    if (!track) continue;
    VARIANT_BOOL usesDefault = VARIANT_FALSE, attached = VARIANT_FALSE;
    // A camera track may follow the default camera without being attached to this object, so
    // either link counts. A call that fails reads as no.
    if (subject.cameraMode && FAILED(track->GetUsesDefaultCamera(&usesDefault)))
      usesDefault = VARIANT_FALSE;
    if (FAILED(track->IsObjectAttached(subject.animated.get(), &attached))) attached = VARIANT_FALSE;
    if (!usesDefault && !attached) continue;
    BString trackName;
    // A track whose name cannot be read is not reused, but it still lands among the others.
    if (read.reuse != VARIANT_FALSE && !choice.chosen && SUCCEEDED(track->GetName(&trackName)) &&
        name.CompareNoCase(trackName.get() ? trackName.get() : u"") == 0) {
      choice.chosen = track;
      // Skips the push below: a chosen track that was also among the others would be disabled
      // again at the commit.
      continue;
    }
    choice.others.push_back(track);
  }
  return choice;
}

HRESULT NewTrack(const Subject& subject, const PathOptions& read, const String& name,
                 ComPtr<IKxAnimationTrack>& track) {
  // The track stays outside the scene here; BuildTrackFromPath adds it once it is filled, so a
  // failure before then leaves the scene's list untouched.
  HRESULT hr = ObCreate(CLSID_GenericAnimationTrack, track);
  if (FAILED(hr)) return CreationFailure(hr);
  BString trackName(name.c_str());
  if (FAILED(track->SetName(trackName.get())) || FAILED(track->SetAnimationType(read.type.get())) ||
      FAILED(track->AttachObject(subject.animated.get())))
    return Fail("new track refuses its name, type or object");
  if (subject.cameraMode && FAILED(track->SetUsesDefaultCamera(VARIANT_TRUE)))
    return Fail("new track cannot follow the default camera");
  return S_OK;
}

// The point objects a fill writes through (the camera and the keyframes keep copies).
struct Scratch {
  ComPtr<IGeoPoint> first, second;
};

void Put(IGeoPoint* point, const WKSPointZ& p) {
  point->PutCoords(p.X, p.Y);
  point->PutZ(p.Z);
}

// Moves the camera to the vertex's pose and captures it into the keyframe. Heights are
// exaggerated as the scene shows them, in every path mode.
HRESULT FillCameraKeyframe(const Subject& subject, LONG pathMode, const WKSPointZ& vertex,
                           const VertexPose& pose, Scratch& scratch, IKeyframe* keyframe) {
  ICamera* camera = subject.camera.get();
  const double ve = subject.verticalExaggeration;
  // Exaggeration scales z alone: a vertex at height 20 with a factor of 3 is placed at 60. The
  // fly-through target must be scaled the same way, or the camera would look along a different
  // slope than the displayed path.
  const WKSPointZ p{vertex.X, vertex.Y, vertex.Z * ve};
  Put(scratch.first.get(), p);
  HRESULT hr = S_OK;
  if (pathMode == PathTrackFlyThrough) {
    Put(scratch.second.get(), {pose.target.X, pose.target.Y, pose.target.Z * ve});
    hr = camera->SetTarget(scratch.second.get());
    if (SUCCEEDED(hr)) hr = camera->SetObserver(scratch.first.get());
    if (SUCCEEDED(hr)) hr = camera->SetRollAngle(pose.roll);
  } else if (pathMode == PathTrackObserverFollows) {
    hr = camera->SetObserver(scratch.first.get());
  } else {
    // Any remaining mode value ends up here. In this branch and the observer one, a single end of
    // the view is set and the other is left where the camera had it.
    hr = camera->SetTarget(scratch.first.get());
  }
  // The capture below takes the camera as it stands, so its position and up direction must be
  // complete first.
  if (SUCCEEDED(hr)) hr = camera->UpdateUpDirection();
  if (SUCCEEDED(hr)) {
    const Variant object(subject.animated.get());
    hr = keyframe->CaptureFromObject(subject.scene.get(), object.get());
  }
  // Stricter than SUCCEEDED: a capture that returns S_FALSE is refused as well.
  return hr == S_OK ? S_OK : Fail("camera refuses a pose of the path");
}

// The layer keyframe's translation (from the extent's centre to the vertex) and rotation
// (roll about x, the pitch downwards about y, the heading about z; degrees).
HRESULT FillLayerKeyframe(const Subject& subject, const WKSPointZ& vertex, const VertexPose& pose,
                          Scratch& scratch, IKeyframe* keyframe) {
  // With the extent centred on (100,50,0) and a vertex at (130,50,20), the translation is
  // (30,0,20). Vertical exaggeration is not applied here, unlike for the camera.
  Put(scratch.first.get(), vertex - subject.centre);
  // Pitch and heading arrive in radians and are converted; roll is already in degrees. A climb of
  // 10 degrees becomes -10 about y.
  Put(scratch.second.get(),
      {pose.roll, -pose.pitch * DegreesPerRadian, pose.heading * DegreesPerRadian});
  if (FAILED(keyframe->SetPointValue(kTranslationProperty, scratch.first.get())) ||
      FAILED(keyframe->SetPointValue(kRotationProperty, scratch.second.get())))
    return Fail("layer keyframe refuses a pose of the path");
  return S_OK;
}

// Every keyframe made, filled, named "Keyframe <i>" and time-stamped.
HRESULT MakeKeyframes(const Subject& subject, const PathOptions& read,
                      const std::vector<WKSPointZ>& vertices, const std::vector<VertexPose>& poses,
                      std::vector<ComPtr<IKxKeyframe>>& keyframes) {
  Scratch scratch;
  HRESULT hr = ObCreate(CLSID_PointGeometry, scratch.first);
  if (SUCCEEDED(hr)) hr = ObCreate(CLSID_PointGeometry, scratch.second);
  if (FAILED(hr)) return CreationFailure(hr);
  const CLSID& keyframeClass = subject.cameraMode ? CLSID_Bookmark3D : CLSID_LayerKeyframe;
  const String format = LoadResourceString(IDS_KEYFRAME_N);
  keyframes.reserve(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    ComPtr<IKeyframe> keyframe;
    hr = ObCreate(keyframeClass, keyframe);
    if (FAILED(hr)) return CreationFailure(hr);
    // Outside fly-through the poses carry time stamps only, so a layer keyframe then gets its name
    // and time but no translation or rotation.
    const bool layerPose = !subject.cameraMode && read.pathMode == PathTrackFlyThrough;
    if (subject.cameraMode)
      hr = FillCameraKeyframe(subject, read.pathMode, vertices[i], poses[i], scratch, keyframe.get());
    else if (layerPose)
      hr = FillLayerKeyframe(subject, vertices[i], poses[i], scratch, keyframe.get());
    if (FAILED(hr)) return hr;
    String name;
    // The number counts from 0 and fits an int, as ReadPath caps the path at 2^21 vertices.
    name.Format(format.c_str(), int(i));
    BString keyframeName(name.c_str());
    keyframe->SetName(keyframeName.get());
    keyframe->SetTimeStamp(poses[i].time);
    ComPtr<IKxKeyframe> generic = keyframe.query<IKxKeyframe>();
    if (!generic) return Fail("keyframe has no generic face");
    keyframes.push_back(std::move(generic));
  }
  return S_OK;
}

// Inserts the keyframes into the track, a reused one emptied first. The scene, its other
// tracks and the environment are changed after this succeeded.
HRESULT FillTrack(const Subject& subject, const TrackChoice& choice, IKxAnimationTrack* track,
                  const std::vector<ComPtr<IKxKeyframe>>& keyframes) {
  const ComPtr<IKxAnimationTrackKeyframes> store = com_query<IKxAnimationTrackKeyframes>(track);
  if (!store) return Fail("track holds no keyframes");
  // The keyframes exist by now, so a failure while making them has returned before a reused track
  // loses its old ones.
  if (choice.chosen && FAILED(store->RemoveAllKeyframes())) return Fail("track cannot be emptied");
  store->SetKeyframesOption(VARIANT_FALSE);
  if (!subject.cameraMode) {
    ComPtr<ILongArray> active;
    const HRESULT hr = ObCreate(CLSID_LongArray, active);
    if (FAILED(hr)) return CreationFailure(hr);
    active->Add(kTranslationProperty);
    active->Add(kRotationProperty);
    if (FAILED(store->SetActiveProperties(active.get())))
      return Fail("track refuses the layer's active properties");
  }
  // Inserted in path order, so their time stamps do not decrease along the way.
  for (const ComPtr<IKxKeyframe>& keyframe : keyframes)
    if (FAILED(store->InsertKeyframe(keyframe.get(), -1))) return Fail("track refuses a keyframe");
  return S_OK;
}

// While a camera track is filled the camera visits every pose; unless the fill stands, the
// track's captured state puts it back (FinishKeyframes with option 1), on every way out.
class CameraRestore {
 public:
  // Keeps plain pointers without holding references, so the track interface and the container must
  // outlive this object. Create it before the first pose is set, as the state to return to is
  // captured here.
  CameraRestore(IKxAnimationTrackKeyframes* keyframes, IUnknown* container, bool cameraMode)
      : keyframes_(keyframes), container_(container), active_(cameraMode) {
    if (active_) keyframes_->PrepareKeyframes(container_, 0);
  }
  ~CameraRestore() {
    if (active_) keyframes_->FinishKeyframes(container_, 1);
  }
  CameraRestore(const CameraRestore&) = delete;
  CameraRestore& operator=(const CameraRestore&) = delete;

  // The fill stands: the camera stays at the last pose (FinishKeyframes with option 0).
  void Keep() {
    if (active_) keyframes_->FinishKeyframes(container_, 0);
    // Stops the destructor from finishing a second time with option 1, which would undo the kept
    // pose.
    active_ = false;
  }

 private:
  IKxAnimationTrackKeyframes* keyframes_;
  IUnknown* container_;
  bool active_;
};

}  // namespace

// Returns S_OK or the code of the first refusal. Running out of memory in the vectors throws
// std::bad_alloc, which is not caught here; unwinding still passes through CameraRestore.
HRESULT BuildTrackFromPath(ITrackFromPathOptions* options) {
  // ---- 1. Read and check ----
  PathOptions read;
  HRESULT hr = ReadOptions(options, kBuildOperation, read);
  if (FAILED(hr)) return hr;
  ComPtr<IGeoPointCollection> path;
  std::vector<WKSPointZ> vertices;
  std::vector<bool> zChanged;
  hr = ReadPath(read.path.get(), read.verticalOffset, kBuildOperation, path, vertices, zChanged);
  if (FAILED(hr)) return hr;
  Subject subject;
  hr = OpenSubject(options, read, subject);
  if (FAILED(hr)) return hr;
  // The resulting name serves twice: ChooseTrack matches on it and NewTrack assigns it, so a
  // request without a name can reuse an earlier track that carries the default one.
  const String name = read.name.IsEmpty() ? LoadResourceString(IDS_TRACK_FROM_PATH)
                                          : String(read.name.get());
  std::vector<VertexPose> poses;
  ComputePoses(vertices, read.pathMode == PathTrackFlyThrough, read.lookAheadFactor,
               read.orientation, poses);
  // Used only at the very end, but created here so that running out of memory refuses the build
  // before anything has changed.
  ComPtr<IObjectArray> selection;
  hr = ObCreate(CLSID_ObjectArray, selection);
  if (FAILED(hr)) return CreationFailure(hr);

  // ---- 2. Build aside ----
  const TrackChoice choice = ChooseTrack(subject, read, name);
  ComPtr<IKxAnimationTrack> track = choice.chosen;
  if (!track) {
    hr = NewTrack(subject, read, name, track);
    if (FAILED(hr)) return hr;
  }
  const ComPtr<IKxAnimationTrackKeyframes> trackKeyframes =
      com_query<IKxAnimationTrackKeyframes>(track.get());
  if (!trackKeyframes) return Fail("track holds no keyframes");
  // Declared after subject and trackKeyframes, so it is destroyed before them and its plain
  // pointers stay valid. In layer mode it does nothing.
  CameraRestore camera(trackKeyframes.get(), subject.container.get(), subject.cameraMode);
  std::vector<ComPtr<IKxKeyframe>> keyframes;
  hr = MakeKeyframes(subject, read, vertices, poses, keyframes);
  if (FAILED(hr)) return hr;

  // ---- 3. Commit ----
  hr = FillTrack(subject, choice, track.get(), keyframes);
  if (FAILED(hr)) return hr;
  // A new track enters the scene once it is complete. The camera guard is still active, so a
  // refusal here also puts the camera back.
  if (!choice.chosen && FAILED(subject.tracks->AddTrack(track.get())))
    return Fail("scene refuses the new track");
  // A reused track may be disabled, for instance by an earlier build that chose another one, so it
  // is switched on explicitly.
  if (choice.chosen) choice.chosen->SetIsEnabled(VARIANT_TRUE);
  for (const ComPtr<IKxAnimationTrack>& other : choice.others) other->SetIsEnabled(VARIANT_FALSE);
  // Must stay behind the last failing return. From here on nothing is refused, and the results of
  // the calls below are not examined.
  camera.Keep();
  trackKeyframes->RefreshKeyframes();
  // Left until the track stands, so a refused build leaves the heights in the caller's path as
  // they were.
  WriteBackHeights(path.get(), vertices, zChanged);

  read.environment->SetAnimationType(read.type.get());
  selection->Add(track.get());
  read.environment->SetTrackSelection(selection.get());
  read.environment->SetSelectionOption(0);
  // A scene that does not offer this interface is not refreshed, and the build still succeeds.
  if (const ComPtr<IHostViewRefresh> refresh = com_query<IHostViewRefresh>(read.scene.get()))
    refresh->Refresh();
  return S_OK;
}

}  // namespace stratix::path_track
