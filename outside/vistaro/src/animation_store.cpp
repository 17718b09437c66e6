/*
 * Keeps the ordered track list and a single environment, with container bindings that follow
 * membership: a track is bound when it enters and gets a null container when it leaves. The
 * container is not stored, so callers pass it to each method that binds. Removing a track also
 * takes it out of the environment's selection, while ReplaceTracks swaps the whole list and leaves
 * the selection to its caller.
 */
#include "animation_store.h"

#include "obcore/obcore.h"
#include "stratix/interfaces/animation_type.h"

#include <algorithm>
#include <new>

namespace vistaro {

namespace {

// False when the type is null or a step fails; classId is then not to be used. The subtype is read
// and dropped, so types that differ only there count as the same.
bool ClassIdOf(IKxAnimationType* type, GUID& classId) {
  ComPtr<IUidObject> uid;
  LONG subType = 0;
  return type && SUCCEEDED(type->GetClassId(uid.put())) && uid &&
         SUCCEEDED(uid->GetGuid(&classId, &subType));
}

void LetGo(const std::vector<StoredTrack>& tracks) {
  for (const StoredTrack& entry : tracks) entry.binding->SetContainer(nullptr);
}

}  // namespace

// Others may still hold references to the tracks or the environment, which would otherwise stay
// bound to a container that is going away.
AnimationStore::~AnimationStore() {
  LetGo(tracks_);
  if (ComPtr<IKxAnimationContainerBinding> binding =
          environment_.query<IKxAnimationContainerBinding>())
    binding->SetContainer(nullptr);
}

HRESULT AnimationStore::AddTrack(IUnknown* container, IKxAnimationTrack* track) {
  ComPtr<IKxAnimationContainerBinding> binding = com_query<IKxAnimationContainerBinding>(track);
  if (!binding) return E_INVALIDARG;
  // Two interface pointers to one object can differ; its IUnknown is the pointer COM keeps the
  // same, so duplicates are found by that.
  const ComPtr<IUnknown> identity = com_query<IUnknown>(track);
  for (const StoredTrack& entry : tracks_)
    if (com_query<IUnknown>(entry.track.get()) == identity) return S_FALSE;
  try {
    tracks_.push_back(StoredTrack{ComPtr<IKxAnimationTrack>(track), binding});
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // Bound only once the list has taken the track, so one refused with E_OUTOFMEMORY is not left
  // bound.
  binding->SetContainer(container);
  return S_OK;
}

HRESULT AnimationStore::RemoveTrack(IKxAnimationTrack* track) {
  if (!track) return E_INVALIDARG;
  const ComPtr<IUnknown> identity = com_query<IUnknown>(track);
  const auto at = std::find_if(tracks_.begin(), tracks_.end(), [&](const StoredTrack& entry) {
    return com_query<IUnknown>(entry.track.get()) == identity;
  });
  if (at == tracks_.end()) return S_FALSE;
  // This copy keeps the track alive after the erase, for the two calls that follow.
  const StoredTrack removed = *at;
  tracks_.erase(at);
  removed.binding->SetContainer(nullptr);
  Deselect(removed.track.get());  // a track that left the document no longer plays
  return S_OK;
}

void AnimationStore::Deselect(IKxAnimationTrack* track) {
  ComPtr<IObjectArray> selection;
  if (!environment_ || FAILED(environment_->GetTrackSelection(selection.put())) || !selection)
    return;
  const ComPtr<IUnknown> identity = com_query<IUnknown>(track);
  ComPtr<IObjectArray> kept = ObCreate<IObjectArray>(CLSID_ObjectArray);
  LONG count = 0;
  if (!kept || FAILED(selection->GetCount(&count))) return;
  // The remaining items go into a new array, which replaces the selection only if the track was
  // found in the old one.
  bool held = false;
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IUnknown> item;
    if (FAILED(selection->GetItem(i, item.put()))) continue;
    if (com_query<IUnknown>(item.get()) == identity)
      held = true;
    else
      kept->Add(item.get());
  }
  if (held) environment_->SetTrackSelection(kept.get());
}

HRESULT AnimationStore::RemoveAllTracks() {
  const std::vector<StoredTrack> removed = std::move(tracks_);
  tracks_.clear();
  LetGo(removed);
  if (environment_) environment_->SetTrackSelection(nullptr);
  return S_OK;
}

HRESULT AnimationStore::GetTracks(IObjectArray** tracks) const {
  if (!tracks) return E_POINTER;
  *tracks = nullptr;
  ComPtr<IObjectArray> list = ObCreate<IObjectArray>(CLSID_ObjectArray);
  if (!list) return E_FAIL;
  for (const StoredTrack& entry : tracks_) {
    const HRESULT hr = list->Add(entry.track.get());
    if (FAILED(hr)) return hr;
  }
  *tracks = list.detach();
  return S_OK;
}

HRESULT AnimationStore::GetTracksOfType(IKxAnimationType* type, IObjectArray** tracks) const {
  if (!tracks) return E_POINTER;
  *tracks = nullptr;
  GUID wanted{};
  if (!ClassIdOf(type, wanted)) return E_INVALIDARG;
  ComPtr<IObjectArray> list = ObCreate<IObjectArray>(CLSID_ObjectArray);
  if (!list) return E_FAIL;
  for (const StoredTrack& entry : tracks_) {
    ComPtr<IKxAnimationType> trackType;
    GUID classId{};
    // A track whose type cannot be read is left out of the list; it does not fail the call.
    if (SUCCEEDED(entry.track->GetAnimationType(trackType.put())) &&
        ClassIdOf(trackType.get(), classId) && classId == wanted) {
      const HRESULT hr = list->Add(entry.track.get());
      if (FAILED(hr)) return hr;
    }
  }
  *tracks = list.detach();
  return S_OK;
}

HRESULT AnimationStore::Environment(IUnknown* container,
                                    ComPtr<IKxAnimationEnvironment>& environment) {
  if (!environment_) {
    ComPtr<IKxAnimationEnvironment> made =
        ObCreate<IKxAnimationEnvironment>(CLSID_GenericAnimationEnvironment);
    ComPtr<IKxAnimationContainerBinding> binding = made.query<IKxAnimationContainerBinding>();
    // Nothing is stored yet at this point, so after a failure the next call tries again.
    if (!binding) return E_FAIL;
    binding->SetContainer(container);
    environment_ = std::move(made);
  }
  environment = environment_;
  return S_OK;
}

std::vector<StoredTrack> AnimationStore::ReplaceTracks(IUnknown* container,
                                                       std::vector<StoredTrack> tracks) {
  std::vector<StoredTrack> old = std::move(tracks_);
  // The old tracks are let go before the new ones are bound; in the other order a track in both
  // lists would end up without a container.
  LetGo(old);
  tracks_ = std::move(tracks);
  for (const StoredTrack& entry : tracks_) entry.binding->SetContainer(container);
  return old;
}

}  // namespace vistaro
