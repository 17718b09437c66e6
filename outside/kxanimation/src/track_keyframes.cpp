// Keyframe storage: the active properties, the keyframes in time-stamp order, and the
// operations that fill a track.
#include "generic_track.h"

#include "object_variant.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace kxanimation {

// ---- Active properties ----------------------------------------------------------------

HRESULT GenericAnimationTrack::GetActiveProperties(ILongArray** indices) {
  // The out pointer is nulled before anything can fail, and the list is handed over only once it
  // is complete, so a failing Add leaves the caller with null and not with a partial list.
  if (!indices) return E_POINTER;
  *indices = nullptr;
  ComPtr<ILongArray> list = ObCreate<ILongArray>(CLSID_LongArray);
  if (!list) return E_FAIL;
  for (LONG index : state_.active) {
    const HRESULT hr = list->Add(index);
    if (FAILED(hr)) return hr;
  }
  *indices = list.detach();
  return S_OK;
}

// Replaces the whole set. The indices are gathered and checked in a local vector, so a bad index
// or a failing GetElement leaves the previous set and dirty_ as they were.
HRESULT GenericAnimationTrack::SetActiveProperties(ILongArray* indices) {
  if (!indices) return E_INVALIDARG;
  if (!state_.type.type) return E_UNEXPECTED;
  LONG count = 0;
  HRESULT hr = indices->GetCount(&count);
  if (FAILED(hr)) return hr;
  try {
    std::vector<LONG> active;
    for (LONG i = 0; i < count; ++i) {
      LONG index = 0;
      hr = indices->GetElement(i, &index);
      if (FAILED(hr)) return hr;
      if (index < 0 || index >= state_.type.PropertyCount()) return E_INVALIDARG;
      active.push_back(index);
    }
    // The set is kept ascending and without duplicates: {3, 1, 3} becomes {1, 3}.
    // GetPropertyActive and SetPropertyActive search it by halving, and ReadTrack refuses a stream
    // whose indices do not strictly ascend.
    std::sort(active.begin(), active.end());
    active.erase(std::unique(active.begin(), active.end()), active.end());
    state_.active = std::move(active);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  dirty_ = true;
  return S_OK;
}

HRESULT GenericAnimationTrack::GetPropertyActive(LONG index, VARIANT_BOOL* active) {
  if (!active) return E_POINTER;
  // Without a type PropertyCount() is 0, so every index is refused here.
  if (index < 0 || index >= state_.type.PropertyCount()) return E_INVALIDARG;
  *active = std::binary_search(state_.active.begin(), state_.active.end(), index) ? VARIANT_TRUE
                                                                                  : VARIANT_FALSE;
  return S_OK;
}

HRESULT GenericAnimationTrack::SetPropertyActive(LONG index, VARIANT_BOOL active) {
  if (index < 0 || index >= state_.type.PropertyCount()) return E_INVALIDARG;
  // One search gives both the answer and the place. With {1, 4} and index 3, at points to 4, so 3
  // is not held and inserting before at keeps the order.
  const auto at = std::lower_bound(state_.active.begin(), state_.active.end(), index);
  const bool held = at != state_.active.end() && *at == index;
  try {
    if (active != VARIANT_FALSE && !held) state_.active.insert(at, index);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (active == VARIANT_FALSE && held) state_.active.erase(at);
  dirty_ = true;
  return S_OK;
}

// ---- Keyframes --------------------------------------------------------------------------

double GenericAnimationTrack::CurrentTimeOf(std::size_t index) const {
  // Asks the keyframe itself, not the time stored in its slot. NaN is set beforehand so that a
  // keyframe which fails without writing a time can be recognised; RefreshKeyframes and WriteTrack
  // refuse to sort by it.
  double time = std::nan("");
  state_.keyframes[index].keyframe->GetTimeStamp(&time);
  return time;
}

// While one probe's time is read, the two it may lead to are fetched already: over many
// keyframes each step then waits for one memory access less. The probes are the plain
// binary search's.
std::size_t GenericAnimationTrack::UpperBound(double time) const {
  // The result is the number of keyframes at or before time. For the times 0, 10, 10, 20 and time
  // 10 the probes are index 2 (low becomes 3) and index 3 (high becomes 3), giving 3: a keyframe
  // inserted there follows those with an equal time.
  std::size_t low = 0, high = state_.keyframes.size();
  const TrackKeyframe* keyframes = state_.keyframes.data();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    // The next probe going left, and going right (middle itself when that half is empty).
    const std::size_t left = low + (middle - low) / 2;
    // With low 0 and high 4 the probe is 2, and the two fetched are 1 and 3, just what the next
    // round would compute. Without the check for an empty half, the index could be size(), one
    // past the last element.
    const std::size_t right = middle + 1 < high ? middle + 1 + (high - middle - 1) / 2 : middle;
    __builtin_prefetch(&keyframes[left].time);
    __builtin_prefetch(&keyframes[right].time);
    if (TimeOf(middle) <= time)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

// Equal times fit on either side: between 10 and 20, both 10 and 20 are accepted and 25 is not.
// The comparisons are negated so that NaN fails them, but with no neighbour nothing is compared,
// which is why callers test for NaN themselves.
bool GenericAnimationTrack::FitsAt(double time, std::size_t before, std::size_t after) const {
  // before: the index of the keyframe that would precede it (SIZE_MAX: none); after: the
  // one that would follow (size(): none).
  if (before != SIZE_MAX && !(TimeOf(before) <= time)) return false;
  if (after < state_.keyframes.size() && !(time <= TimeOf(after))) return false;
  return true;
}

HRESULT GenericAnimationTrack::KeyframesOperation05(LONG* count) {
  if (!count) return E_POINTER;
  *count = LONG(state_.keyframes.size());
  return S_OK;
}

HRESULT GenericAnimationTrack::GetKeyframe(LONG index, IKxKeyframe** keyframe) {
  if (!keyframe) return E_POINTER;
  *keyframe = nullptr;
  if (index < 0 || std::size_t(index) >= state_.keyframes.size()) return E_INVALIDARG;
  return state_.keyframes[std::size_t(index)].keyframe.copy_to(keyframe);
}

// The checks shared by insertion and replacement. A negative replacing means insertion, where an
// object already in the track is refused; otherwise it is the slot being replaced, and that slot's
// own object may be put back. Objects are compared by their IUnknown pointer, which COM keeps the
// same for one object whichever interface it was reached through.
HRESULT GenericAnimationTrack::CheckKeyframe(IKxKeyframe* keyframe, IUnknown* identity,
                                             LONG replacing) const {
  if (!keyframe || !identity) return E_INVALIDARG;
  if (!state_.type.type) return E_UNEXPECTED;
  if (state_.identities.count(identity) &&
      (replacing < 0 || state_.keyframes[std::size_t(replacing)].identity != identity))
    return E_INVALIDARG;
  // Types are compared by class identifier, not by pointer. The indices in state_.active count in
  // this type's property table, and evaluation passes them straight to the keyframes.
  GUID typeId{};
  if (FAILED(KeyframeTypeClassId(keyframe, typeId)) || !(typeId == state_.type.classId))
    return E_INVALIDARG;
  return S_OK;
}

// Takes index -1 for "no particular place": the end, or the place by time when the track is
// ordered. Everything that can refuse the keyframe comes before the first change to the track.
HRESULT GenericAnimationTrack::InsertKeyframe(IKxKeyframe* keyframe, LONG index) {
  const ComPtr<IUnknown> identity = com_query<IUnknown>(keyframe);
  HRESULT hr = CheckKeyframe(keyframe, identity.get(), -1);
  if (FAILED(hr)) return hr;
  const std::size_t count = state_.keyframes.size();
  // The index equal to count is valid and appends; with three keyframes, -1 to 3 are accepted.
  if (index < -1 || (index >= 0 && std::size_t(index) > count)) return E_INVALIDARG;
  std::size_t at = index < 0 ? count : std::size_t(index);
  double time = 0;
  hr = keyframe->GetTimeStamp(&time);
  if (FAILED(hr)) return hr;
  if (state_.ordered) {
    if (std::isnan(time)) return E_INVALIDARG;
    // An explicit index in an ordered track is checked, never moved. With the times 0, 10, 20, a
    // keyframe at 15 is accepted at index 2 but refused at index 1, where it would precede 10.
    if (index < 0)
      at = UpperBound(time);
    else if (!FitsAt(time, at == 0 ? SIZE_MAX : at - 1, at))
      return E_INVALIDARG;
  }
  try {
    // The identity set must name exactly the objects in the keyframe list. Both insertions can run
    // out of memory, so the first is undone when the second throws, and the outer handler turns
    // the exception into a result.
    state_.identities.insert(identity.get());
    try {
      state_.keyframes.insert(state_.keyframes.begin() + std::ptrdiff_t(at),
                              TrackKeyframe{ComPtr<IKxKeyframe>(keyframe), identity.get(), time});
    } catch (...) {
      state_.identities.erase(identity.get());
      throw;
    }
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  dirty_ = true;
  return S_OK;
}

HRESULT GenericAnimationTrack::KeyframesOperation07(LONG index, IUnknown* object) {
  if (index < 0 || std::size_t(index) >= state_.keyframes.size()) return E_INVALIDARG;
  const ComPtr<IKxKeyframe> keyframe = com_query<IKxKeyframe>(object);
  const ComPtr<IUnknown> identity = com_query<IUnknown>(object);
  // Passing the index lets the slot's present object through the duplicate check, so a keyframe
  // whose time has changed can be put back in place.
  HRESULT hr = CheckKeyframe(keyframe.get(), identity.get(), index);
  if (FAILED(hr)) return hr;
  const std::size_t at = std::size_t(index);
  double time = 0;
  hr = keyframe->GetTimeStamp(&time);
  if (FAILED(hr)) return hr;
  // The neighbours are at - 1 and at + 1, as the keyframe in the slot itself is leaving. With the
  // times 0, 10, 20, index 1 takes anything from 0 to 20.
  if (state_.ordered && (std::isnan(time) || !FitsAt(time, at == 0 ? SIZE_MAX : at - 1, at + 1)))
    return E_INVALIDARG;
  TrackKeyframe& slot = state_.keyframes[at];
  // The same object needs only its stored time renewed. Going on would insert nothing into the set
  // and then erase the entry this slot still needs.
  if (slot.identity == identity.get()) {
    slot.time = time;
    return S_OK;
  }
  try {
    // The new identity goes in before the old one is erased: this is the step that can run out of
    // memory, and failing here leaves the track unchanged.
    state_.identities.insert(identity.get());
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  state_.identities.erase(slot.identity);
  slot = TrackKeyframe{keyframe, identity.get(), time};
  dirty_ = true;
  return S_OK;
}

HRESULT GenericAnimationTrack::KeyframesOperation09(LONG index) {
  if (index < 0 || std::size_t(index) >= state_.keyframes.size()) return E_INVALIDARG;
  return KeyframesOperation12(index, index);
}

// Both ends are included, so 1 to 3 removes three keyframes. Since first is not negative and not
// above last, last is not negative either when it is cast for the size check.
HRESULT GenericAnimationTrack::KeyframesOperation12(LONG first, LONG last) {
  if (first < 0 || first > last || std::size_t(last) >= state_.keyframes.size())
    return E_INVALIDARG;
  const auto begin = state_.keyframes.begin() + first;
  const auto end = state_.keyframes.begin() + last + 1;
  // The identities are read from the slots, so they must leave the set before the slots are
  // erased.
  for (auto it = begin; it != end; ++it) state_.identities.erase(it->identity);
  state_.keyframes.erase(begin, end);
  dirty_ = true;
  return S_OK;
}

HRESULT GenericAnimationTrack::KeyframesOperation19(IUnknown* keyframe) {
  if (!keyframe) return E_INVALIDARG;
  const ComPtr<IUnknown> identity = com_query<IUnknown>(keyframe);
  // The set answers for an object the track does not hold without walking the keyframes; the walk
  // below is needed only to find its position.
  if (!state_.identities.count(identity.get())) return S_FALSE;
  for (std::size_t i = 0; i < state_.keyframes.size(); ++i)
    if (state_.keyframes[i].identity == identity.get())
      return KeyframesOperation12(LONG(i), LONG(i));
  return S_FALSE;
}

HRESULT GenericAnimationTrack::RemoveAllKeyframes() {
  state_.keyframes.clear();
  state_.identities.clear();
  dirty_ = true;
  return S_OK;
}

// Finds an exact time only, and the first keyframe of several at that time, where UpperBound goes
// past them. For the times 0, 10, 10, 20 and time 10 the probes 2, 1 and 0 end at index 1.
HRESULT GenericAnimationTrack::FindKeyframe(double time, IKxKeyframe** keyframe) {
  if (!keyframe) return E_POINTER;
  *keyframe = nullptr;
  if (std::isnan(time)) return S_FALSE;
  // The keyframes are in order: the first one not below time.
  std::size_t low = 0, high = state_.keyframes.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (TimeOf(middle) < time)
      low = middle + 1;
    else
      high = middle;
  }
  if (low == state_.keyframes.size() || !(TimeOf(low) == time)) return S_FALSE;
  return state_.keyframes[low].keyframe.copy_to(keyframe);
}

// Brings the stored times and the order up to date after keyframes changed their own time stamps:
// the times 0, 10, 20 with the middle one now at 30 become 0, 20, 30. The identity set stays as it
// is, since the same objects remain.
HRESULT GenericAnimationTrack::RefreshKeyframes() {
  const std::size_t count = state_.keyframes.size();
  try {
    std::vector<std::pair<double, std::size_t>> order(count);
    for (std::size_t i = 0; i < count; ++i) {
      const double time = CurrentTimeOf(i);
      // NaN has no place in an order and would break the sort's comparison; it is refused while
      // the track is still untouched.
      if (std::isnan(time)) return E_INVALIDARG;
      order[i] = {time, i};
    }
    // Stable, so keyframes with equal times keep their present sequence.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TrackKeyframe> sorted;
    sorted.reserve(count);
    for (const auto& entry : order) {
      // Slots are copied, not moved, so the track stays whole until the finished list replaces it.
      sorted.push_back(state_.keyframes[entry.second]);
      sorted.back().time = entry.first;
    }
    state_.keyframes = std::move(sorted);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  dirty_ = true;
  return S_OK;
}

// Sets the rule for later insertions and replacements. Keyframes already held keep their places;
// RefreshKeyframes is what sorts them.
HRESULT GenericAnimationTrack::SetKeyframesOption(VARIANT_BOOL ordered) {
  state_.ordered = ordered != VARIANT_FALSE;
  dirty_ = true;
  return S_OK;
}

HRESULT GenericAnimationTrack::GetKeyframesOption(VARIANT_BOOL* ordered) {
  if (!ordered) return E_POINTER;
  *ordered = state_.ordered ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// ---- Filling ----------------------------------------------------------------------------

HRESULT GenericAnimationTrack::PrepareKeyframes(IUnknown* container, LONG option) {
  if (option != 0) return E_INVALIDARG;
  if (!state_.type.type) return E_UNEXPECTED;
  // A second preparation discards what the first one captured.
  captured_.clear();
  filling_ = true;
  bool all = true;
  try {
    for (const AttachedObject& entry : state_.attached) {
      IUnknown* object = entry.container ? container : entry.object.get();
      ComPtr<IKxKeyframe> state = ObCreate<IKxKeyframe>(state_.type.keyframeClassId);
      // An object that cannot be captured is left out and the others still are captured; the
      // caller learns of it by S_FALSE.
      if (!object || !state ||
          state->CaptureFromObject(container, BorrowedObject(object)) != S_OK) {
        all = false;
        continue;
      }
      captured_.push_back(CapturedState{entry, std::move(state)});
    }
  } catch (const std::bad_alloc&) {
    captured_.clear();
    return E_OUTOFMEMORY;
  }
  return all ? S_OK : S_FALSE;
}

// Ends what PrepareKeyframes began. Option 1 puts the captured states back on their objects,
// option 0 just drops them.
HRESULT GenericAnimationTrack::FinishKeyframes(IUnknown* container, LONG option) {
  if (option != 0 && option != 1) return E_INVALIDARG;
  const bool prepared = filling_;
  // The states are taken out and filling_ is reset before any object is called, so the track is
  // already out of its filling state during those calls. The clear is needed because a moved-from
  // vector has no guaranteed content.
  std::vector<CapturedState> captured = std::move(captured_);
  captured_.clear();
  filling_ = false;
  if (!prepared) return S_FALSE;
  HRESULT result = S_OK;
  if (option == 1) {
    for (const CapturedState& entry : captured) {
      IUnknown* object = entry.object.container ? container : entry.object.object.get();
      if (!object) continue;
      // One failing object does not stop the rest; the first failure is the one reported. An
      // object is refreshed only when its state was applied.
      HRESULT hr = entry.state->ApplyToObject(container, BorrowedObject(object));
      if (SUCCEEDED(hr)) hr = entry.state->RefreshObject(container, BorrowedObject(object));
      if (FAILED(hr) && SUCCEEDED(result)) result = hr;
    }
  }
  return result;
}

}  // namespace kxanimation
