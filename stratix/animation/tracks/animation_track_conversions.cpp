// The operations of IAnimationTrack that convert between the 3D interfaces and the
// generic ones; the others are the generic faces' (animation_track.cpp).
#include "animation/tracks/animation_track.h"

namespace stratix {

namespace {

// The generic keyframe's 3D face (null when it lacks one); S_OK whenever the generic call
// succeeded (its S_FALSE included), else its failure.
HRESULT ToKeyframe(HRESULT inner, const ComPtr<IKxKeyframe>& found, IKeyframe** keyframe) {
  *keyframe = found.query<IKeyframe>().detach();
  return SUCCEEDED(inner) ? S_OK : inner;
}

}  // namespace

HRESULT AnimationTrack::GetAnimationType(IAnimationType** type) {
  if (!type) return E_POINTER;
  *type = nullptr;
  return WithTrack([&](IKxAnimationTrack* t) {
    ComPtr<IKxAnimationType> generic;
    const HRESULT hr = t->GetAnimationType(generic.put());
    if (FAILED(hr)) return hr;
    *type = generic.query<IAnimationType>().detach();
    return S_OK;
  });
}

HRESULT AnimationTrack::SetAnimationType(IAnimationType* type) {
  const ComPtr<IKxAnimationType> generic = com_query<IKxAnimationType>(type);
  return WithTrack([&](IKxAnimationTrack* t) { return t->SetAnimationType(generic.get()); });
}

HRESULT AnimationTrack::GetKeyframe(LONG index, IKeyframe** keyframe) {
  if (!keyframe) return E_POINTER;
  *keyframe = nullptr;
  return WithKeyframes([&](IKxAnimationTrackKeyframes* k) {
    ComPtr<IKxKeyframe> found;
    return ToKeyframe(k->GetKeyframe(index, found.put()), found, keyframe);
  });
}

HRESULT AnimationTrack::FindKeyframe(double time, IKeyframe** keyframe) {
  if (!keyframe) return E_POINTER;
  *keyframe = nullptr;
  return WithKeyframes([&](IKxAnimationTrackKeyframes* k) {
    ComPtr<IKxKeyframe> found;
    return ToKeyframe(k->FindKeyframe(time, found.put()), found, keyframe);
  });
}

HRESULT AnimationTrack::InsertKeyframe(IKeyframe* keyframe, LONG index) {
  const ComPtr<IKxKeyframe> generic = com_query<IKxKeyframe>(keyframe);
  return WithKeyframes(
      [&](IKxAnimationTrackKeyframes* k) { return k->InsertKeyframe(generic.get(), index); });
}

// The container arguments reach the generic track as the container's IAnimationContainer
// (null when it has none).

HRESULT AnimationTrack::SceneTrackOperation22(IUnknown* container) {
  const ComPtr<IAnimationContainer> scene = com_query<IAnimationContainer>(container);
  return WithTrack([&](IKxAnimationTrack* t) { return t->TrackOperation22(scene.get()); });
}

HRESULT AnimationTrack::ScenePrepareKeyframes(IUnknown* container, LONG option) {
  const ComPtr<IAnimationContainer> scene = com_query<IAnimationContainer>(container);
  return WithKeyframes(
      [&](IKxAnimationTrackKeyframes* k) { return k->PrepareKeyframes(scene.get(), option); });
}

HRESULT AnimationTrack::SceneFinishKeyframes(IUnknown* container, LONG option) {
  const ComPtr<IAnimationContainer> scene = com_query<IAnimationContainer>(container);
  return WithKeyframes(
      [&](IKxAnimationTrackKeyframes* k) { return k->FinishKeyframes(scene.get(), option); });
}

HRESULT AnimationTrack::SceneTrackOperation23(IUnknown* container, double time) {
  const ComPtr<IAnimationContainer> scene = com_query<IAnimationContainer>(container);
  return WithTrack([&](IKxAnimationTrack* t) { return t->TrackOperation23(scene.get(), time); });
}

}  // namespace stratix
