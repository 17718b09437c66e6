// What the program or the user changed in a live scene, read back into its document:
// tracks (with those built from a path), the play selection, bookmarks, viewers' views.
#include "keyframe_values.h"
#include "live_scene.h"

namespace vistaro::app {

namespace {

std::string NameOf(IKxAnimationTrack* track) {
  BString name;
  track->GetName(&name);
  return name.utf8();
}

// Maps the host's type code to a TrackType. A missing type object or any code besides these three
// is a failure, because the property table and the keyframe values are chosen by this type and
// could not be read without it.
HRESULT TrackTypeOf(IKxAnimationTrack* track, TrackType* type) {
  ComPtr<IKxAnimationType> kind;
  LONG code = -1;
  HRESULT hr = track->GetAnimationType(kind.put());
  if (FAILED(hr) || !kind) return E_FAIL;
  if (FAILED(hr = kind->GetTypeCode(&code))) return hr;
  if (code == AnimationTypeCodeCamera) *type = TrackType::Camera;
  else if (code == AnimationTypeCodeLayer) *type = TrackType::Layer;
  else if (code == AnimationTypeCodeScene) *type = TrackType::Scene;
  else return E_FAIL;
  return S_OK;
}

// A null object or a failed call counts as not attached, so ObjectOf can pass a camera it did not
// obtain.
bool Attached(IKxAnimationTrack* track, IUnknown* object) {
  VARIANT_BOOL attached = VARIANT_FALSE;
  return object && SUCCEEDED(track->IsObjectAttached(object, &attached)) && attached != VARIANT_FALSE;
}

// The object a track animates, as the document names it.
std::string ObjectOf(const LiveScene& live, const SceneDocument& document, IKxAnimationTrack* track,
                     TrackType type) {
  if (type == TrackType::Layer) {
    // The track cannot be asked for its layer's name here, so each live layer is tried until one
    // is attached; its key in live.layers is the name.
    for (const auto& [name, layer] : live.layers)
      if (Attached(track, layer.get())) return name;
    return "";
  }
  if (type != TrackType::Camera) return "";
  VARIANT_BOOL usesDefault = VARIANT_FALSE;
  // The default camera is settled before the viewers are searched: the document writes it as an
  // empty object, not as a caption.
  if (SUCCEEDED(track->GetUsesDefaultCamera(&usesDefault)) && usesDefault != VARIANT_FALSE) return "";
  for (std::size_t i = 0; i < live.viewers.size(); ++i) {
    ComPtr<ICamera> camera;
    live.viewers[i]->GetCamera(camera.put());
    // Live viewers and document viewers pair by index. A live viewer beyond the document's list
    // becomes "Main", the one caption the reader accepts when a document lists no viewers.
    if (Attached(track, camera.get())) return i < document.viewers.size() ? document.viewers[i].caption : "Main";
  }
  return "";
}

// Gathers everything in a local Track and moves it to *out at the end, so a failure midway leaves
// *out untouched. The type comes first because the object lookup, the property count and the
// keyframe values all depend on it.
HRESULT CaptureTrack(const LiveScene& live, const SceneDocument& document, IKxAnimationTrack* track,
                     Track* out) {
  Track t;
  t.name = NameOf(track);
  HRESULT hr = TrackTypeOf(track, &t.type);
  if (FAILED(hr)) return hr;
  VARIANT_BOOL enabled = VARIANT_TRUE;
  track->GetIsEnabled(&enabled);
  t.enabled = enabled != VARIANT_FALSE;
  t.object = ObjectOf(live, document, track, t.type);
  ComPtr<IKxAnimationTrackKeyframes> keyframes = com_query<IKxAnimationTrackKeyframes>(track);
  if (!keyframes) return E_FAIL;
  ComPtr<ILongArray> active;
  LONG count = 0;
  if (SUCCEEDED(keyframes->GetActiveProperties(active.put())) && active) active->GetCount(&count);
  for (LONG i = 0; i < count; ++i) {
    LONG index = 0;
    active->GetElement(i, &index);
    t.activeProperties.push_back(int(index));
  }
  // In the document an empty list means all properties of the type, so a complete list is cleared.
  // A track whose file had no "properties" thus keeps its empty list; with one property inactive
  // the indices stay listed.
  if (t.activeProperties.size() == PropertiesOf(t.type).size()) t.activeProperties.clear();
  LONG keyframeCount = 0;
  // The number this call hands back is the upper bound of the GetKeyframe loop.
  if (FAILED(hr = keyframes->KeyframesOperation05(&keyframeCount))) return hr;
  for (LONG i = 0; i < keyframeCount; ++i) {
    ComPtr<IKxKeyframe> generic;
    if (FAILED(hr = keyframes->GetKeyframe(i, generic.put()))) return hr;
    ComPtr<IKeyframe> keyframe = com_query<IKeyframe>(generic.get());
    if (!keyframe) return E_FAIL;
    Keyframe k;
    BString name;
    keyframe->GetName(&name);
    k.name = name.utf8();
    keyframe->GetTimeStamp(&k.time);
    if (FAILED(hr = GetKeyframeValues(keyframe.get(), t.type, &k.values))) return hr;
    t.keyframes.push_back(std::move(k));
  }
  *out = std::move(t);
  return S_OK;
}

}  // namespace

// Reads all tracks first and returns on the first failure, before anything in the document has
// changed. CaptureTrack also needs the document's viewers for their captions.
HRESULT CaptureTracks(const LiveScene& live, SceneDocument* document) {
  ComPtr<IObjectArray> list;
  HRESULT hr = com_query<IHostAnimationTracks>(live.scene())->GetTracks(list.put());
  if (FAILED(hr) || !list) return FAILED(hr) ? hr : E_FAIL;
  LONG count = 0;
  list->GetCount(&count);
  std::vector<Track> tracks;
  std::vector<ComPtr<IUnknown>> objects;
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IUnknown> item;
    list->GetItem(i, item.put());
    ComPtr<IKxAnimationTrack> track = com_query<IKxAnimationTrack>(item.get());
    if (!track) return E_FAIL;
    Track t;
    if (FAILED(hr = CaptureTrack(live, *document, track.get(), &t))) return hr;
    tracks.push_back(std::move(t));
    // Pushed together with the track, so objects[k] and tracks[k] are the same track; the
    // selection below relies on that.
    objects.push_back(item);
  }
  // The play selection, with the track names as the document gives them.
  PlaySettings& play = document->play;
  LONG option = 0;
  if (live.environment && SUCCEEDED(live.environment->GetSelectionOption(&option))) {
    // The option is cast directly, which relies on Selection having the host's numbers: 0 tracks,
    // 1 tracks of a type, 2 all.
    play.selection = Selection(option);
    play.selectedTracks.clear();
    if (play.selection == Selection::Tracks) {
      ComPtr<IObjectArray> selected;
      LONG n = 0;
      if (SUCCEEDED(live.environment->GetTrackSelection(selected.put())) && selected) selected->GetCount(&n);
      for (LONG i = 0; i < n; ++i) {
        ComPtr<IUnknown> item;
        selected->GetItem(i, item.put());
        // Selected items are matched to the captured tracks by object, not by name, and entered
        // under the name just captured, so a track renamed in the live scene is selected by its
        // new name.
        for (std::size_t k = 0; k < objects.size(); ++k)
          if (com_same_object(objects[k].get(), item.get())) play.selectedTracks.push_back(tracks[k].name);
      }
    }
    if (play.selection == Selection::TracksOfType) {
      ComPtr<IKxAnimationType> type;
      LONG code = -1;
      if (SUCCEEDED(live.environment->GetAnimationType(type.put())) && type &&
          SUCCEEDED(type->GetTypeCode(&code)))
        play.selectedType = code == AnimationTypeCodeLayer   ? TrackType::Layer
                            : code == AnimationTypeCodeScene ? TrackType::Scene
                                                             : TrackType::Camera;
    }
    // The interval goes through locals so that a failed call leaves both ends as the document had
    // them.
    double first = play.first, last = play.last;
    live.environment->GetDoubleSetting(&play.duration);
    if (SUCCEEDED(live.environment->GetIntervalSetting(&first, &last))) {
      play.first = first;
      play.last = last;
    }
    VARIANT_BOOL loop = VARIANT_FALSE, reverse = VARIANT_FALSE;
    live.environment->GetFlagSetting(&loop);
    live.environment->GetSecondFlagSetting(&reverse);
    play.loop = loop != VARIANT_FALSE;
    play.reverse = reverse != VARIANT_FALSE;
    LONG passes = play.passes;
    live.environment->GetCountSetting(&passes);
    play.passes = int(passes);
  }
  // Replaced in one step, as no return lies between the last captured track and this line.
  document->tracks = std::move(tracks);
  return S_OK;
}

// A bookmark is read through its keyframe interface with the camera property table, then turned
// into a View. The document's list is replaced only when every bookmark could be read.
HRESULT CaptureBookmarks(const LiveScene& live, SceneDocument* document) {
  std::vector<Bookmark> bookmarks;
  for (const ComPtr<IBookmark3D>& bookmark : live.bookmarks) {
    ComPtr<IKeyframe> keyframe = com_query<IKeyframe>(bookmark.get());
    if (!keyframe) return E_FAIL;
    Bookmark b;
    BString name;
    bookmark->GetName(&name);
    b.name = name.utf8();
    std::vector<Value> values;
    const HRESULT hr = GetKeyframeValues(keyframe.get(), TrackType::Camera, &values);
    if (FAILED(hr)) return hr;
    b.view = ValuesView(values);
    bookmarks.push_back(std::move(b));
  }
  document->bookmarks = std::move(bookmarks);
  return S_OK;
}

HRESULT CaptureViewers(const LiveScene& live, SceneDocument* document) {
  // A document without viewers means one called "Main"; the entry is made here so that the main
  // viewer's view has a place to go.
  if (document->viewers.empty()) document->viewers.push_back({"Main", std::nullopt});
  for (std::size_t i = 0; i < live.viewers.size() && i < document->viewers.size(); ++i) {
    ComPtr<ICamera> camera;
    live.viewers[i]->GetCamera(camera.put());
    View view;
    // Only S_OK counts: with any other result, other success codes included, the viewer keeps the
    // view the document already had.
    if (camera && CaptureView(camera.get(), &view) == S_OK) document->viewers[i].view = view;
  }
  return S_OK;
}

}  // namespace vistaro::app
