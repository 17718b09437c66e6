/*
 * Writes the scene's animation tracks to a stream behind a tagged header and reads them back as a
 * full replacement, swapped in only once reading and binding have succeeded.
 */
#include "sequence_store.h"

#include "animation_streams.h"

namespace vistaro {

HRESULT SequenceStore::SaveSequences(IStream* stream) {
  if (!stream) return E_POINTER;
  const HRESULT hr = WriteStreamHeader(stream, kSequencesStreamTag);
  return FAILED(hr) ? hr : WriteTrackList(stream, scene_->Animation().Tracks(), TRUE);
}

HRESULT SequenceStore::LoadSequences(IStream* stream) {
  if (!stream) return E_POINTER;
  IUnknown* container = scene_->Identity();
  std::vector<StoredTrack> tracks;
  HRESULT hr = ReadStreamHeader(stream, kSequencesStreamTag);
  if (SUCCEEDED(hr)) hr = ReadTrackList(stream, tracks);
  if (SUCCEEDED(hr)) hr = BindTracks(container, tracks);
  if (FAILED(hr)) {
    // Tracks may already be bound to the scene when a later one fails, so all are released from
    // it; the store still has its old list.
    for (const StoredTrack& entry : tracks) entry.binding->SetContainer(nullptr);
    return hr;
  }
  AnimationStore& store = scene_->Animation();
  const std::vector<StoredTrack> old = store.ReplaceTracks(container, std::move(tracks));
  // The replaced tracks are no longer in the store, so they must not stay selected there.
  for (const StoredTrack& entry : old) store.Deselect(entry.track.get());
  return S_OK;
}

}  // namespace vistaro
