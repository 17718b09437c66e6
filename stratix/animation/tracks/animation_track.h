// AnimationTrack: the 3D scene's animation track. It wraps one generic track (class
// GenericAnimationTrack of the generic animation component, made by class identifier)
// and forwards to it: IKxAnimationTrack slot by slot, IKxAnimationTrackKeyframes through
// a query of the generic track on each call, IAnimationTrack with its conversions between
// the 3D interfaces (IAnimationType, IKeyframe) and the generic ones. IAnimationTrackPriv
// swaps the wrapped track; IPersistStream and IDocumentVersionSupport hand the stream to it
// (GetClassID reports the generic track's class, so a document record of the track comes
// back as a generic track).
//
//   animation_track.cpp              the class, the generic faces, IAnimationTrackPriv,
//                                    IPersistStream and IDocumentVersionSupport
//   animation_track_conversions.cpp  the operations of IAnimationTrack that convert
//
// Four slots share name and signature on the 3D and the generic faces but differ: on
// IAnimationTrack the container is queried for IAnimationContainer, on the generic faces
// it passes unchanged. The *Slots bases route those slots to separate functions.
#pragma once

#include "animation/tracks/inner_object.h"
#include "module/unknown.h"
#include "stratix/interfaces/classes.h"
#include "stratix/interfaces/document_version.h"
#include "stratix/interfaces/track.h"

namespace stratix {

struct AnimationTrackSlots : IAnimationTrack {
  HRESULT TrackOperation22(IUnknown* container) final { return SceneTrackOperation22(container); }
  HRESULT PrepareKeyframes(IUnknown* container, LONG option) final {
    return ScenePrepareKeyframes(container, option);
  }
  HRESULT FinishKeyframes(IUnknown* container, LONG option) final {
    return SceneFinishKeyframes(container, option);
  }
  HRESULT TrackOperation23(IUnknown* container, double time) final {
    return SceneTrackOperation23(container, time);
  }
  virtual HRESULT SceneTrackOperation22(IUnknown* container) = 0;
  virtual HRESULT ScenePrepareKeyframes(IUnknown* container, LONG option) = 0;
  virtual HRESULT SceneFinishKeyframes(IUnknown* container, LONG option) = 0;
  virtual HRESULT SceneTrackOperation23(IUnknown* container, double time) = 0;
};

struct GenericTrackSlots : IKxAnimationTrack {
  HRESULT TrackOperation22(IUnknown* container) final { return GenericTrackOperation22(container); }
  HRESULT TrackOperation23(IUnknown* container, double time) final {
    return GenericTrackOperation23(container, time);
  }
  virtual HRESULT GenericTrackOperation22(IUnknown* container) = 0;
  virtual HRESULT GenericTrackOperation23(IUnknown* container, double time) = 0;
};

struct GenericKeyframesSlots : IKxAnimationTrackKeyframes {
  HRESULT PrepareKeyframes(IUnknown* container, LONG option) final {
    return GenericPrepareKeyframes(container, option);
  }
  HRESULT FinishKeyframes(IUnknown* container, LONG option) final {
    return GenericFinishKeyframes(container, option);
  }
  virtual HRESULT GenericPrepareKeyframes(IUnknown* container, LONG option) = 0;
  virtual HRESULT GenericFinishKeyframes(IUnknown* container, LONG option) = 0;
};

class AnimationTrack final : public Unknown,
                             public AnimationTrackSlots,
                             public GenericTrackSlots,
                             public GenericKeyframesSlots,
                             public IAnimationTrackPriv,
                             public IPersistStream,
                             public IDocumentVersionSupport {
 public:
  // Makes the generic track; when that fails the object is made without one.
  explicit AnimationTrack(IUnknown* outer);

  STRATIX_DELEGATE_IUNKNOWN

  const OLECHAR* GetClassName() override { return u"AnimationTrack"; }
  // IPersist: the generic track's class identifier.
  HRESULT GetClassID(CLSID* clsid) override;

  // ---- Operations shared by IAnimationTrack and a generic face: forwarded unchanged ----
  HRESULT GetActiveProperties(ILongArray** indices) override;
  HRESULT SetActiveProperties(ILongArray* indices) override;
  HRESULT GetPropertyActive(LONG index, VARIANT_BOOL* active) override;
  HRESULT SetPropertyActive(LONG index, VARIANT_BOOL active) override;
  HRESULT GetName(BSTR* name) override;
  HRESULT SetName(BSTR name) override;
  HRESULT KeyframesOperation05(LONG* value) override;
  HRESULT TrackOperation05() override;
  HRESULT TrackOperation06() override;
  HRESULT TrackOperation07() override;
  HRESULT TrackOperation08() override;
  HRESULT TrackOperation09() override;
  HRESULT TrackOperation10() override;
  HRESULT GetIsEnabled(VARIANT_BOOL* enabled) override;
  HRESULT SetIsEnabled(VARIANT_BOOL enabled) override;
  HRESULT SetKeyframesOption(VARIANT_BOOL option) override;
  HRESULT GetKeyframesOption(VARIANT_BOOL* option) override;
  HRESULT SetUsesDefaultCamera(VARIANT_BOOL uses) override;
  HRESULT GetUsesDefaultCamera(VARIANT_BOOL* uses) override;
  HRESULT TrackOperation15() override;
  HRESULT TrackOperation16() override;
  HRESULT IsObjectAttached(IUnknown* object, VARIANT_BOOL* attached) override;
  HRESULT TrackOperation18() override;
  HRESULT AttachObject(IUnknown* object) override;
  HRESULT TrackOperation20() override;
  HRESULT TrackOperation21() override;
  HRESULT KeyframesOperation09(LONG index) override;
  HRESULT RemoveAllKeyframes() override;
  HRESULT KeyframesOperation12(LONG first, LONG second) override;
  HRESULT KeyframesOperation13() override;
  HRESULT RefreshKeyframes() override;

  // ---- IAnimationTrack conversions (animation_track_conversions.cpp) ----
  HRESULT GetAnimationType(IAnimationType** type) override;
  HRESULT SetAnimationType(IAnimationType* type) override;
  HRESULT GetKeyframe(LONG index, IKeyframe** keyframe) override;
  HRESULT InsertKeyframe(IKeyframe* keyframe, LONG index) override;
  HRESULT FindKeyframe(double time, IKeyframe** keyframe) override;
  HRESULT SceneTrackOperation22(IUnknown* container) override;
  HRESULT ScenePrepareKeyframes(IUnknown* container, LONG option) override;
  HRESULT SceneFinishKeyframes(IUnknown* container, LONG option) override;
  HRESULT SceneTrackOperation23(IUnknown* container, double time) override;

  // ---- IKxAnimationTrack, the operations not shared with IAnimationTrack ----
  HRESULT GetAnimationType(IKxAnimationType** type) override;
  HRESULT SetAnimationType(IKxAnimationType* type) override;
  HRESULT GenericTrackOperation22(IUnknown* container) override;
  HRESULT GenericTrackOperation23(IUnknown* container, double time) override;
  HRESULT TrackOperation24() override;
  HRESULT TrackOperation25() override;

  // ---- IKxAnimationTrackKeyframes, the operations not shared with IAnimationTrack ----
  HRESULT GetKeyframe(LONG index, IKxKeyframe** keyframe) override;
  HRESULT KeyframesOperation07(LONG value, IUnknown* object) override;
  HRESULT InsertKeyframe(IKxKeyframe* keyframe, LONG index) override;
  HRESULT FindKeyframe(double time, IKxKeyframe** keyframe) override;
  HRESULT GenericPrepareKeyframes(IUnknown* container, LONG option) override;
  HRESULT GenericFinishKeyframes(IUnknown* container, LONG option) override;
  HRESULT KeyframesOperation19(IUnknown* object) override;

  // ---- IAnimationTrackPriv ----
  // Null: E_INVALIDARG. The pointer held: S_OK, nothing changes. Not queried.
  HRESULT SetInnerTrack(IKxAnimationTrack* track) override;

  // ---- IPersistStream (forwarded), IDocumentVersionSupport ----
  HRESULT IsDirty() override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;
  // Null out: E_POINTER; no generic track: S_OK, nothing written.
  HRESULT SupportsDocumentVersion(LONG documentVersion, VARIANT_BOOL* supported) override;
  HRESULT GetObjectForDocumentVersion(LONG documentVersion, IUnknown** standIn) override;

 protected:
  IUnknown* FindInterface(REFIID iid) override;

 private:
  ~AnimationTrack() override = default;

  template <class F>
  HRESULT WithTrack(F&& f) {
    return CallInner(inner_, f);
  }
  // The generic track queried for IKxAnimationTrackKeyframes on each call.
  template <class F>
  HRESULT WithKeyframes(F&& f) {
    return CallInnerAs<IKxAnimationTrackKeyframes>(inner_, f);
  }

  ComPtr<IKxAnimationTrack> inner_;
};

}  // namespace stratix
