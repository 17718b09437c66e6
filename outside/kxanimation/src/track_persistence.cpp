// IPersistStream (the track stream of kxanimation/persistence.h) and
// IDocumentVersionSupport.
#include "generic_track.h"

#include "keyframe_stream.h"
#include "object_variant.h"
#include "persist_answers.h"
#include "stream_io.h"

#include <algorithm>
#include <cmath>

namespace kxanimation {

namespace {

// Stands in the stream for a track without a type: WriteTrack writes it in place of a class
// identifier, and ReadTrack then creates no type.
constexpr GUID kNoType{};

}  // namespace

HRESULT GenericAnimationTrack::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = CLSID_GenericAnimationTrack;
  return S_OK;
}

HRESULT GenericAnimationTrack::WriteTrack(IStream* stream) {
  // The references first: they may refuse the save before anything is written.
  std::vector<ObjectReference> references;
  // Objects are compared with the container by identity, so container_ is first reduced to its
  // IUnknown. An attached object that is the container itself is stored as a container reference
  // with index 0.
  const ComPtr<IUnknown> container = com_query<IUnknown>(container_);
  for (const AttachedObject& entry : state_.attached) {
    if (entry.container || entry.object == container) {
      references.push_back({kReferenceContainer, 0});
      continue;
    }
    // Any other object is stored as its index in the container, which cannot be told without one.
    if (!container) return E_UNEXPECTED;
    if (!state_.type.type) continue;
    // Not listed (S_FALSE) or not of the type (E_INVALIDARG): not written. A type that
    // cannot look (memory ran out) fails the save rather than drop the object.
    LONG index = -1;
    const HRESULT hr =
        state_.type.type->GetObjectIndex(container_, BorrowedObject(entry.object.get()), &index);
    if (FAILED(hr) && hr != E_INVALIDARG) return hr;
    if (hr == S_OK && index >= 0) references.push_back({kReferenceObjectIndex, index});
  }
  // References loaded while there was no container are still unresolved; writing them again keeps
  // them through a save made before one arrives.
  references.insert(references.end(), state_.waiting.begin(), state_.waiting.end());

  // The keyframes in time-stamp order, whatever the keyframes option let them be.
  std::vector<std::pair<double, IKxKeyframe*>> keyframes;
  keyframes.reserve(state_.keyframes.size());
  for (std::size_t i = 0; i < state_.keyframes.size(); ++i) {
    // The keyframes' own times are used because ReadTrack refuses descending ones. A time that
    // cannot be told fails the save here, before the first byte.
    const double time = CurrentTimeOf(i);
    if (std::isnan(time)) return E_UNEXPECTED;
    keyframes.push_back({time, state_.keyframes[i].keyframe.get()});
  }
  std::stable_sort(keyframes.begin(), keyframes.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  // From here the order of the calls is the format, and ReadTrack must read the same fields in the
  // same order. Single writes go unchecked because the writer keeps its first failure until
  // result() is asked.
  StreamWriter writer(stream);
  WriteHeader(writer, kTrackStreamTag);
  writer.Guid(state_.type.type ? state_.type.classId : kNoType);
  writer.Text(state_.name);
  writer.Flag(state_.enabled);
  writer.Flag(state_.usesDefaultCamera);
  writer.Flag(state_.ordered);
  writer.Long(LONG(state_.active.size()));
  for (LONG index : state_.active) writer.Long(index);
  writer.Long(LONG(references.size()));
  for (const ObjectReference& reference : references) {
    writer.Long(reference.kind);
    writer.Long(reference.index);
  }
  writer.Long(LONG(keyframes.size()));
  for (const auto& entry : keyframes) {
    const HRESULT hr = WriteKeyframe(writer, entry.second, state_.type);
    if (FAILED(hr)) return hr;
  }
  return writer.result();
}

// Fills only the state it is given. The type comes early in the stream because the property
// indices, the object references and the keyframes are all checked or read by it.
HRESULT GenericAnimationTrack::ReadTrack(IStream* stream, TrackState& state) {
  StreamReader reader(stream);
  if (!ReadHeader(reader, kTrackStreamTag)) return reader.result();
  GUID typeId{};
  if (!reader.Guid(typeId)) return reader.result();
  if (!(typeId == kNoType)) {
    const HRESULT hr = CreateType(typeId, state.type);
    if (FAILED(hr)) return hr;
  }
  // 0 without a type, so such a stream can hold no active property.
  const LONG propertyCount = state.type.PropertyCount();
  LONG count = 0;
  if (!reader.Text(state.name) || !reader.Flag(state.enabled) ||
      !reader.Flag(state.usesDefaultCamera) || !reader.Flag(state.ordered) ||
      !reader.Count(count, kMaximumProperties, sizeof(LONG)))
    return reader.result();
  for (LONG i = 0; i < count; ++i) {
    LONG index = 0;
    if (!reader.Long(index)) return reader.result();
    // Strictly ascending, as the searches in the active set need: 1, 3 passes, while 3, 3 and 3, 1
    // are corrupt.
    if (index < 0 || index >= propertyCount ||
        (!state.active.empty() && index <= state.active.back()))
      return STG_E_DOCFILECORRUPT;
    state.active.push_back(index);
  }

  std::vector<ObjectReference> references;
  // Each reference takes two LONGs, so a count of 5 is accepted only while at least 40 bytes can
  // remain.
  if (!reader.Count(count, kMaximumReferences, 2 * sizeof(LONG))) return reader.result();
  for (LONG i = 0; i < count; ++i) {
    ObjectReference reference{};
    if (!reader.Long(reference.kind) || !reader.Long(reference.index)) return reader.result();
    // A container reference carries no index and must hold 0. An object index has meaning only
    // through a type, so it is refused without one.
    const bool valid =
        reference.kind == kReferenceContainer
            ? reference.index == 0
            : reference.kind == kReferenceObjectIndex && reference.index >= 0 && state.type.type;
    if (!valid) return STG_E_DOCFILECORRUPT;
    references.push_back(reference);
  }

  if (!reader.Count(count, kMaximumKeyframes, kMinimumKeyframeBytes)) return reader.result();
  if (count > 0 && !state.type.type) return STG_E_DOCFILECORRUPT;
  // Lets any first time pass. Later ones may equal their predecessor but not fall below it, which
  // keeps the list fit for UpperBound and FindKeyframe.
  double previous = -INFINITY;
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IKxKeyframe> keyframe;
    double time = 0;
    if (!ReadKeyframe(reader, state.type, keyframe, time)) return reader.result();
    if (time < previous) return STG_E_DOCFILECORRUPT;
    previous = time;
    IUnknown* identity = com_query<IUnknown>(keyframe.get()).get();  // held by keyframe
    state.identities.insert(identity);
    state.keyframes.push_back(TrackKeyframe{std::move(keyframe), identity, time});
  }

  // References resolve in the container when there is one; otherwise they wait for it.
  if (!container_) {
    state.waiting = std::move(references);
    return S_OK;
  }
  for (const ObjectReference& reference : references) {
    const HRESULT hr = AttachReference(state, container_, reference);
    if (FAILED(hr)) return hr;
    // An object that is not found fails the load with its own code, so that it is not silently
    // missing from the track.
    if (hr == S_FALSE) return KXANIMATION_E_UNRESOLVED;
  }
  return S_OK;
}

HRESULT GenericAnimationTrack::Load(IStream* stream) {
  const HRESULT hr = LoadState(stream, state_, dirty_, [this](IStream* s, TrackState& state) {
    return ReadTrack(s, state);
  });
  // Captured states belong to the objects and type of the replaced track, so a successful load
  // ends any filling in progress. After a failed load they are kept.
  if (SUCCEEDED(hr)) {
    captured_.clear();
    filling_ = false;
  }
  return hr;
}

HRESULT GenericAnimationTrack::Save(IStream* stream, BOOL clearDirty) {
  return SaveState(stream, clearDirty, dirty_, [this](IStream* s) { return WriteTrack(s); });
}

HRESULT GenericAnimationTrack::GetSizeMax(ULARGE_INTEGER* size) {
  // Measuring goes through Save itself, so the size follows the format without a second
  // description of it. FALSE asks for the dirty flag to be left alone, as nothing has really been
  // stored.
  return SizeOfSave([this](IStream* counter) { return Save(counter, FALSE); }, size);
}

// The version is not looked at; the answer is the same for each one.
HRESULT GenericAnimationTrack::SupportsDocumentVersion(LONG, VARIANT_BOOL* supported) {
  return SupportsEveryDocumentVersion(supported);
}

HRESULT GenericAnimationTrack::GetObjectForDocumentVersion(LONG, IUnknown** standIn) {
  return NoStandIn(standIn);
}

}  // namespace kxanimation
