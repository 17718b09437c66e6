// IPersistStream (the environment stream of kxanimation/persistence.h),
// IDocumentVersionSupport and the container binding of the selection.
#include "generic_environment.h"

#include "kxanimation/persistence.h"
#include "persist_answers.h"
#include "stratix/host/scene.h"
#include "stream_io.h"

#include <algorithm>
#include <new>

namespace kxanimation {

namespace {

// Stands for "no type set" in the stream: WriteEnvironment puts it where the type's class id goes,
// and ReadEnvironment then skips CreateType and leaves the type empty.
constexpr GUID kNoType{};

// The container's tracks in order (IHostAnimationTracks::GetTracks); null when it keeps no
// tracks. A list it cannot hand out (memory ran out) is its failure.
HRESULT TracksOf(IUnknown* container, ComPtr<IObjectArray>& list) {
  list.reset();
  ComPtr<IHostAnimationTracks> tracks = com_query<IHostAnimationTracks>(container);
  if (!tracks) return S_OK;
  const HRESULT hr = tracks->GetTracks(list.put());
  if (FAILED(hr)) list.reset();
  return FAILED(hr) ? hr : S_OK;
}

// Position of the track in the list, or -1 for a null list, a failed count or a track that is not
// there. Both sides are reduced to their IUnknown before comparing, because the list may hand out
// a different interface pointer of the same object. An item that cannot be read is passed over.
LONG IndexOfTrack(IObjectArray* list, IUnknown* track) {
  LONG count = 0;
  if (!list || FAILED(list->GetCount(&count))) return -1;
  const ComPtr<IUnknown> identity = com_query<IUnknown>(track);
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IUnknown> item;
    if (SUCCEEDED(list->GetItem(i, item.put())) && com_query<IUnknown>(item.get()) == identity)
      return i;
  }
  return -1;
}

}  // namespace

HRESULT GenericAnimationEnvironment::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = CLSID_GenericAnimationEnvironment;
  return S_OK;
}

// Saves the selection as positions in the container's track list, not as the tracks themselves. A
// selected track that the container does not hold has no position and is left out, as is every
// selected track when there is no container. With tracks A, B, C, the selection C, A and a waiting
// index 7, the stream gets the count 3 and then 2, 0, 7.
HRESULT GenericAnimationEnvironment::WriteEnvironment(IStream* stream) {
  std::vector<LONG> selection;
  ComPtr<IObjectArray> tracks;
  if (const HRESULT hr = TracksOf(container_, tracks); FAILED(hr)) return hr;
  if (tracks) {
    for (const ComPtr<IKxAnimationTrack>& track : state_.selection) {
      const LONG index = IndexOfTrack(tracks.get(), track.get());
      if (index >= 0) selection.push_back(index);
    }
  }
  // Indices that still wait are written back as they came, so loading without a container and
  // saving again does not lose them.
  selection.insert(selection.end(), state_.waiting.begin(), state_.waiting.end());

  // ReadEnvironment reads these fields in exactly this order, so a change here needs the same
  // change there.
  StreamWriter writer(stream);
  WriteHeader(writer, kEnvironmentStreamTag);
  writer.Guid(state_.type.type ? state_.type.classId : kNoType);
  writer.Long(state_.selectionOption);
  writer.Double(state_.duration);
  writer.Flag(state_.loop);
  writer.Double(state_.first);
  writer.Double(state_.last);
  writer.Flag(state_.reverse);
  writer.Long(state_.passes);
  writer.Long(LONG(selection.size()));
  for (LONG index : selection) writer.Long(index);
  return writer.result();
}

// Works on the state it is given, which is the one being read during Load and state_ in
// SetContainer. With three tracks and the waiting indices 0 and 5, index 0 moves to the selection,
// 5 stays and allResolved is false. Without a container nothing moves and the answer is still
// S_OK, so callers must look at allResolved.
HRESULT GenericAnimationEnvironment::ResolveWaiting(EnvironmentState& state,
                                                    bool& allResolved) const {
  allResolved = state.waiting.empty();
  if (allResolved || !container_) return S_OK;
  ComPtr<IObjectArray> tracks;
  if (const HRESULT hr = TracksOf(container_, tracks); FAILED(hr)) return hr;
  LONG count = 0;
  // The count stays 0 when the container keeps no tracks, and the test index < count then also
  // keeps the null list from being used.
  if (tracks && FAILED(tracks->GetCount(&count))) count = 0;
  std::vector<LONG> left;
  for (LONG index : state.waiting) {
    ComPtr<IUnknown> item;
    ComPtr<IKxAnimationTrack> track;
    if (index < count && SUCCEEDED(tracks->GetItem(index, item.put())))
      track = item.query<IKxAnimationTrack>();
    if (!track) {
      left.push_back(index);
      continue;
    }
    const ComPtr<IUnknown> identity = item.query<IUnknown>();
    const bool held = std::any_of(state.selection.begin(), state.selection.end(),
                                  [&](const ComPtr<IKxAnimationTrack>& other) {
                                    return com_query<IUnknown>(other.get()) == identity;
                                  });
    // A track that is selected already counts as resolved: its index leaves the waiting list
    // without a second entry in the selection.
    if (!held) state.selection.push_back(std::move(track));
  }
  // Replaced only after the loop, so running out of memory midway leaves every index waiting.
  // Tracks moved before that are caught by the identity check on the next attempt.
  state.waiting = std::move(left);
  allResolved = state.waiting.empty();
  return S_OK;
}

HRESULT GenericAnimationEnvironment::ReadEnvironment(IStream* stream, EnvironmentState& state) {
  StreamReader reader(stream);
  if (!ReadHeader(reader, kEnvironmentStreamTag)) return reader.result();
  GUID typeId{};
  if (!reader.Guid(typeId)) return reader.result();
  if (!(typeId == kNoType)) {
    const HRESULT hr = CreateType(typeId, state.type);
    if (FAILED(hr)) return hr;
  }
  LONG count = 0;
  if (!reader.Long(state.selectionOption) || !reader.Double(state.duration) ||
      !reader.Flag(state.loop) || !reader.Double(state.first) || !reader.Double(state.last) ||
      !reader.Flag(state.reverse) || !reader.Long(state.passes))
    return reader.result();
  // The same rules as in the setters, so a stream cannot bring in a value that a setter would
  // refuse.
  if (!ValidSelectionOption(state.selectionOption) || !ValidDuration(state.duration) ||
      !ValidInterval(state.first, state.last) || !ValidPassCount(state.passes))
    return STG_E_DOCFILECORRUPT;
  if (!reader.Count(count, kMaximumReferences, sizeof(LONG))) return reader.result();
  for (LONG i = 0; i < count; ++i) {
    LONG index = 0;
    if (!reader.Long(index)) return reader.result();
    // ResolveWaiting tests indices only against the upper end and relies on negative ones being
    // refused here.
    if (index < 0) return STG_E_DOCFILECORRUPT;
    state.waiting.push_back(index);
  }
  // Without a container the indices simply wait and the load succeeds; a later SetContainer
  // resolves them. With one, indices that name no track are reported by a result of their own.
  if (!container_) return S_OK;
  bool allResolved = false;
  const HRESULT hr = ResolveWaiting(state, allResolved);
  if (FAILED(hr)) return hr;
  return allResolved ? S_OK : KXANIMATION_E_UNRESOLVED;
}

HRESULT GenericAnimationEnvironment::Load(IStream* stream) {
  return LoadState(stream, state_, dirty_, [this](IStream* s, EnvironmentState& state) {
    return ReadEnvironment(s, state);
  });
}

HRESULT GenericAnimationEnvironment::Save(IStream* stream, BOOL clearDirty) {
  return SaveState(stream, clearDirty, dirty_, [this](IStream* s) { return WriteEnvironment(s); });
}

// Measures by running the real Save into a counting stream, so the size follows the format by
// itself. FALSE asks Save to leave the dirty flag as it is.
HRESULT GenericAnimationEnvironment::GetSizeMax(ULARGE_INTEGER* size) {
  return SizeOfSave([this](IStream* counter) { return Save(counter, FALSE); }, size);
}

HRESULT GenericAnimationEnvironment::SupportsDocumentVersion(LONG, VARIANT_BOOL* supported) {
  return SupportsEveryDocumentVersion(supported);
}

HRESULT GenericAnimationEnvironment::GetObjectForDocumentVersion(LONG, IUnknown** standIn) {
  return NoStandIn(standIn);
}

// ---- Container binding ------------------------------------------------------------------

HRESULT GenericAnimationEnvironment::SetContainer(IUnknown* container) {
  // Stored before resolving, because ResolveWaiting reads the member. It stays bound even when
  // resolving fails. A null container leaves the waiting indices alone, and the answer is then
  // S_FALSE if there are some.
  container_ = container;
  bool allResolved = true;
  try {
    const HRESULT hr = ResolveWaiting(state_, allResolved);
    if (FAILED(hr)) return hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return allResolved ? S_OK : S_FALSE;
}

HRESULT GenericAnimationEnvironment::GetContainer(IUnknown** container) {
  return HandOutContainer(container_, container);
}

HRESULT GenericAnimationEnvironment::GetUnresolvedCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = LONG(state_.waiting.size());
  return S_OK;
}

}  // namespace kxanimation
