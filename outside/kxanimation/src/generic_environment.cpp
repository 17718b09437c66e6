// The settings and the track selection.
#include "generic_environment.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace kxanimation {

// The isfinite test is needed beside the comparison, since positive infinity would pass seconds >
// 0.
bool ValidDuration(double seconds) { return std::isfinite(seconds) && seconds > 0; }
// The comparison is strict, so an interval of no length such as 1 to 1 is refused as well as a
// reversed one.
bool ValidInterval(double first, double last) {
  return std::isfinite(first) && std::isfinite(last) && first < last;
}
bool ValidPassCount(LONG count) { return count >= 1 && count <= kMaximumPassCount; }
bool ValidSelectionOption(LONG option) {
  return option == kSelectionTracks || option == kSelectionTracksOfType ||
         option == kSelectionAllTracks;
}

HRESULT GenericAnimationEnvironment::GetAnimationType(IKxAnimationType** type) {
  if (!type) return E_POINTER;
  return state_.type.type.copy_to(type);
}

// The type is described into a local first, so a type that cannot be described leaves the old one
// in place and the environment's dirty flag unchanged. The track selection is not touched.
HRESULT GenericAnimationEnvironment::SetAnimationType(IKxAnimationType* type) {
  TypeInfo info;
  const HRESULT hr = DescribeType(type, info);
  if (FAILED(hr)) return hr;
  state_.type = std::move(info);
  dirty_ = true;
  return S_OK;
}

// Builds a new array on each call, so a caller that adds to or removes from it does not change the
// selection. The out-argument stays null unless every track was added.
HRESULT GenericAnimationEnvironment::GetTrackSelection(IObjectArray** tracks) {
  if (!tracks) return E_POINTER;
  *tracks = nullptr;
  ComPtr<IObjectArray> list = ObCreate<IObjectArray>(CLSID_ObjectArray);
  if (!list) return E_FAIL;
  for (const ComPtr<IKxAnimationTrack>& track : state_.selection) {
    const HRESULT hr = list->Add(track.get());
    if (FAILED(hr)) return hr;
  }
  *tracks = list.detach();
  return S_OK;
}

// Collects the new selection in locals and installs it only when every item proved to be a track,
// so a failure keeps the old selection. Null or an empty array clears it. Repeated objects are
// kept once at their first place: A, B, A gives A, B.
HRESULT GenericAnimationEnvironment::SetTrackSelection(IObjectArray* tracks) {
  try {
    std::vector<ComPtr<IKxAnimationTrack>> selection;
    // Plain pointers are enough here, because the matching entry in selection keeps each object
    // alive while the list is used.
    std::vector<IUnknown*> identities;
    LONG count = 0;
    if (tracks) {
      const HRESULT hr = tracks->GetCount(&count);
      if (FAILED(hr)) return hr;
    }
    for (LONG i = 0; i < count; ++i) {
      ComPtr<IUnknown> item;
      const HRESULT hr = tracks->GetItem(i, item.put());
      if (FAILED(hr)) return hr;
      ComPtr<IKxAnimationTrack> track = item.query<IKxAnimationTrack>();
      if (!track) return E_INVALIDARG;
      ComPtr<IUnknown> identity = item.query<IUnknown>();
      if (std::find(identities.begin(), identities.end(), identity.get()) != identities.end())
        continue;
      identities.push_back(identity.get());
      selection.push_back(std::move(track));
    }
    state_.selection = std::move(selection);
    // An explicit selection also replaces what a Load left waiting; otherwise a later SetContainer
    // would add those tracks to it.
    state_.waiting.clear();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  dirty_ = true;
  return S_OK;
}

HRESULT GenericAnimationEnvironment::GetSelectionOption(LONG* option) {
  if (!option) return E_POINTER;
  *option = state_.selectionOption;
  return S_OK;
}

HRESULT GenericAnimationEnvironment::SetSelectionOption(LONG option) {
  if (!ValidSelectionOption(option)) return E_INVALIDARG;
  state_.selectionOption = option;
  dirty_ = true;
  return S_OK;
}

HRESULT GenericAnimationEnvironment::GetDoubleSetting(double* seconds) {
  if (!seconds) return E_POINTER;
  *seconds = state_.duration;
  return S_OK;
}

HRESULT GenericAnimationEnvironment::SetDoubleSetting(double seconds) {
  if (!ValidDuration(seconds)) return E_INVALIDARG;
  state_.duration = seconds;
  dirty_ = true;
  return S_OK;
}

HRESULT GenericAnimationEnvironment::GetFlagSetting(VARIANT_BOOL* loop) {
  if (!loop) return E_POINTER;
  *loop = state_.loop ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT GenericAnimationEnvironment::SetFlagSetting(VARIANT_BOOL loop) {
  // Compares with VARIANT_FALSE and not VARIANT_TRUE, which is -1, so a caller that passes 1 also
  // switches the flag on.
  state_.loop = loop != VARIANT_FALSE;
  dirty_ = true;
  return S_OK;
}

HRESULT GenericAnimationEnvironment::GetIntervalSetting(double* first, double* last) {
  // Both pointers are checked before either is written, so a refused call leaves no half answer.
  if (!first || !last) return E_POINTER;
  *first = state_.first;
  *last = state_.last;
  return S_OK;
}

// Both ends are set in one call because they are valid only as a pair: going from 0..1 to 2..3 one
// end at a time could pass through 2..1, which ValidInterval refuses.
HRESULT GenericAnimationEnvironment::SetIntervalSetting(double first, double last) {
  if (!ValidInterval(first, last)) return E_INVALIDARG;
  state_.first = first;
  state_.last = last;
  dirty_ = true;
  return S_OK;
}

HRESULT GenericAnimationEnvironment::GetSecondFlagSetting(VARIANT_BOOL* reverse) {
  if (!reverse) return E_POINTER;
  *reverse = state_.reverse ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT GenericAnimationEnvironment::SetSecondFlagSetting(VARIANT_BOOL reverse) {
  state_.reverse = reverse != VARIANT_FALSE;
  dirty_ = true;
  return S_OK;
}

HRESULT GenericAnimationEnvironment::GetCountSetting(LONG* count) {
  if (!count) return E_POINTER;
  *count = state_.passes;
  return S_OK;
}

HRESULT GenericAnimationEnvironment::SetCountSetting(LONG count) {
  if (!ValidPassCount(count)) return E_INVALIDARG;
  state_.passes = count;
  dirty_ = true;
  return S_OK;
}

}  // namespace kxanimation
