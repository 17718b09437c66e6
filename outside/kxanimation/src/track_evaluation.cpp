// Evaluation of the track at a time for a container, and the reset of its objects.
#include "generic_track.h"

#include "object_variant.h"

#include <cmath>

namespace kxanimation {

namespace {
// Cache lines fetched ahead of each keyframe object of a segment.
constexpr int kPrefetchLines = 4;
}  // namespace

template <class F>
HRESULT GenericAnimationTrack::ForEachDrivenObject(IUnknown* container, F f) {
  if (state_.usesDefaultCamera) {
    if (!state_.type.type || !container) return S_FALSE;
    Variant object;
    if (state_.type.type->GetObjectAt(container, 0, &object) != S_OK) return S_FALSE;
    const VARIANT& v = object.get();
    if (v.vt != VT_UNKNOWN || !v.punkVal) return S_FALSE;
    const HRESULT hr = f(v.punkVal);
    return FAILED(hr) ? hr : S_OK;
  }
  // S_FALSE while no object was driven; the first failure once one failed.
  HRESULT result = S_FALSE;
  for (const AttachedObject& entry : state_.attached) {
    IUnknown* object = entry.container ? container : entry.object.get();
    if (!object) continue;
    const HRESULT hr = f(object);
    if (FAILED(result)) continue;
    result = FAILED(hr) ? hr : S_OK;
  }
  return result;
}

HRESULT GenericAnimationTrack::EvaluateObject(IUnknown* container, IUnknown* object, double time) {
  const std::size_t count = state_.keyframes.size();
  // The segment: the last keyframe at or before time and the one after it. Before the
  // first keyframe and after the last, that keyframe interpolates towards itself at its
  // own time stamp, which writes its own values.
  std::size_t at = UpperBound(time);
  std::size_t next;
  double when = time;
  if (at == 0) {
    next = 0;
    when = CurrentTimeOf(0);
  } else if (at == count) {
    at = next = count - 1;
    when = CurrentTimeOf(at);
  } else {
    next = at;
    at = next - 1;
  }
  const std::size_t before = at > 0 && next != at ? at - 1 : at;
  const std::size_t after = next + 1 < count && next != at ? next + 1 : next;
  // Over many keyframes the four objects are far from the cache: all four are fetched at
  // once (the first lines of each, where an object keeps its state), rather than one after
  // the other as the first property's interpolation reaches them.
  for (const std::size_t i : {at, next, before, after}) {
    const char* object = reinterpret_cast<const char*>(state_.keyframes[i].identity);
    for (int line = 0; line < kPrefetchLines; ++line) __builtin_prefetch(object + 64 * line);
  }

  IKxKeyframe* keyframe = state_.keyframes[at].keyframe.get();
  IUnknown* track = static_cast<IKxAnimationTrack*>(this);
  const VARIANT v = BorrowedObject(object);
  HRESULT result = S_OK;
  for (LONG property : state_.active) {
    const HRESULT hr = keyframe->Interpolate(
        track, container, v, property, when, state_.keyframes[next].keyframe.get(),
        state_.keyframes[before].keyframe.get(), state_.keyframes[after].keyframe.get());
    if (FAILED(hr) && SUCCEEDED(result)) result = hr;
  }
  const HRESULT refreshed = keyframe->RefreshObject(container, v);
  return FAILED(result) ? result : FAILED(refreshed) ? refreshed : S_OK;
}

HRESULT GenericAnimationTrack::TrackOperation23(IUnknown* container, double time) {
  if (std::isnan(time)) return E_INVALIDARG;
  if (state_.keyframes.empty()) return S_FALSE;
  return ForEachDrivenObject(
      container, [&](IUnknown* object) { return EvaluateObject(container, object, time); });
}

HRESULT GenericAnimationTrack::TrackOperation22(IUnknown* container) {
  if (!state_.type.type) return E_UNEXPECTED;
  IKxAnimationType* type = state_.type.type.get();
  return ForEachDrivenObject(container, [&](IUnknown* object) {
    return type->ResetObject(container, BorrowedObject(object));
  });
}

}  // namespace kxanimation
