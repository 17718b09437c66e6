/*
 * Hands out, saves and loads a scene's animation, working on the scene's AnimationStore through
 * the stream helpers. The data stays in the store, so two extensions over one scene show the same
 * tracks and environment. Save writes the header, the tracks and then the environment; Load reads
 * them in that order, but the environment twice, once as a check and once for real. The store
 * makes the environment on first request, so even IsDirty can bring one into being.
 */
#include "animation_extension.h"

#include "animation_streams.h"
#include "sequence_store.h"

#include "obcore/obcore.h"

namespace vistaro {

HRESULT AnimationExtension::GetEnvironment(IKxAnimationEnvironment** environment) {
  if (!environment) return E_POINTER;
  *environment = nullptr;
  ComPtr<IKxAnimationEnvironment> held;
  const HRESULT hr = scene_->Animation().Environment(scene_->Identity(), held);
  if (FAILED(hr)) return hr;
  *environment = held.detach();
  return S_OK;
}

HRESULT AnimationExtension::GetSequenceStore(ISequenceStore** store) {
  return HandOut<ISequenceStore>(MakeObject<SequenceStore>(scene_), store);
}

HRESULT AnimationExtension::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = CLSID_VistaroAnimationExtension;
  return S_OK;
}

// One changed object is enough for S_OK. A track without IPersistStream, or an environment that
// cannot be had, does not count as a change.
HRESULT AnimationExtension::IsDirty() {
  for (const StoredTrack& entry : scene_->Animation().Tracks()) {
    ComPtr<IPersistStream> persist = entry.track.query<IPersistStream>();
    if (persist && persist->IsDirty() == S_OK) return S_OK;
  }
  ComPtr<IKxAnimationEnvironment> environment;
  if (SUCCEEDED(scene_->Animation().Environment(scene_->Identity(), environment))) {
    ComPtr<IPersistStream> persist = environment.query<IPersistStream>();
    if (persist && persist->IsDirty() == S_OK) return S_OK;
  }
  return S_FALSE;
}

HRESULT AnimationExtension::Save(IStream* stream, BOOL clearDirty) {
  if (!stream) return E_POINTER;
  ComPtr<IKxAnimationEnvironment> environment;
  HRESULT hr = scene_->Animation().Environment(scene_->Identity(), environment);
  if (FAILED(hr)) return hr;
  ComPtr<IPersistStream> persist = environment.query<IPersistStream>();
  // Checked before the first write, so an environment that cannot be persisted leaves the stream
  // untouched.
  if (!persist) return E_FAIL;
  hr = WriteStreamHeader(stream, kAnimationStreamTag);
  if (SUCCEEDED(hr)) hr = WriteTrackList(stream, scene_->Animation().Tracks(), clearDirty);
  if (SUCCEEDED(hr)) hr = WriteSized(stream, persist.get(), clearDirty);
  return hr;
}

HRESULT AnimationExtension::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  AnimationStore& store = scene_->Animation();
  IUnknown* container = scene_->Identity();
  ComPtr<IKxAnimationEnvironment> environment;
  HRESULT hr = store.Environment(container, environment);
  if (FAILED(hr)) return hr;
  ComPtr<IPersistStream> persist = environment.query<IPersistStream>();
  if (!persist) return E_FAIL;

  // Everything is read into new objects first; the environment's data is read by a
  // scratch environment that only checks it.
  std::vector<StoredTrack> tracks;
  ComPtr<IPersistStream> check = ObCreate<IPersistStream>(CLSID_GenericAnimationEnvironment);
  if (!check) return E_FAIL;
  uint64_t environmentStart = 0, end = 0;
  hr = ReadStreamHeader(stream, kAnimationStreamTag);
  if (SUCCEEDED(hr)) hr = ReadTrackList(stream, tracks);
  // Marks the environment's length prefix for the second read. With no tracks and a stream
  // starting at 0 this is 12: 8 header bytes and 4 for the count.
  if (SUCCEEDED(hr)) hr = StreamPosition(stream, environmentStart);
  if (SUCCEEDED(hr)) hr = ReadSized(stream, check.get());
  if (SUCCEEDED(hr)) hr = StreamPosition(stream, end);
  // Binding resolves the tracks' references into the scene, so an unresolved one fails here, while
  // the store still holds its old tracks.
  if (SUCCEEDED(hr)) hr = BindTracks(container, tracks);
  if (FAILED(hr)) {
    // BindTracks may have bound some tracks before it failed, so all of them are let go.
    for (const StoredTrack& entry : tracks) entry.binding->SetContainer(nullptr);
    return hr;
  }

  // Then the tracks go in and the scene's environment reads its data again, its selection
  // resolved against them; a failure puts the old tracks back (the environment's own Load
  // changes nothing when it fails).
  std::vector<StoredTrack> old = store.ReplaceTracks(container, std::move(tracks));
  hr = StreamSeek(stream, environmentStart);
  if (SUCCEEDED(hr)) hr = ReadSized(stream, persist.get());
  if (SUCCEEDED(hr)) hr = StreamSeek(stream, end);
  if (FAILED(hr)) store.ReplaceTracks(container, std::move(old));
  return hr;
}

}  // namespace vistaro
