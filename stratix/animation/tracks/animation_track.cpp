// The class, the generic faces, IAnimationTrackPriv, IPersistStream and
// IDocumentVersionSupport.
#include "animation/tracks/animation_track.h"

#include "obcore/obcore.h"

namespace stratix {

// Creation failure leaves inner_ empty rather than stopping construction. Forwarded track and
// keyframe calls then return E_UNEXPECTED until SetInnerTrack supplies a track.
AnimationTrack::AnimationTrack(IUnknown* outer)
    : Unknown(outer), inner_(ObCreate<IKxAnimationTrack>(CLSID_GenericAnimationTrack)) {}

// The face chosen here decides the behaviour of the container operations. For example,
// PrepareKeyframes called through IAnimationTrack runs ScenePrepareKeyframes, while the same call
// through IKxAnimationTrackKeyframes runs GenericPrepareKeyframes. The keyframes face is offered
// without asking the wrapped track; if that track lacks it, the calls return E_NOINTERFACE.
IUnknown* AnimationTrack::FindInterface(REFIID iid) {
  if (iid == IID_IAnimationTrack) return static_cast<IAnimationTrack*>(this);
  if (iid == IID_IKxAnimationTrack) return static_cast<IKxAnimationTrack*>(this);
  if (iid == IID_IKxAnimationTrackKeyframes) return static_cast<IKxAnimationTrackKeyframes*>(this);
  if (iid == IID_IAnimationTrackPriv) return static_cast<IAnimationTrackPriv*>(this);
  // IPersistStream derives from IPersist, so one pointer serves both identifiers.
  if (iid == IID_IPersistStream || iid == IID_IPersist) return static_cast<IPersistStream*>(this);
  if (iid == IID_IDocumentVersionSupport) return static_cast<IDocumentVersionSupport*>(this);
  return nullptr;
}

// Forwards an operation of the same name and arguments.
#define STRATIX_TRACK_FORWARD(Operation, Params, Args) \
  HRESULT AnimationTrack::Operation Params {           \
    return WithTrack([&](IKxAnimationTrack* t) { return t->Operation Args; }); \
  }
// Separate from the track macro because the wrapped pointer is held as IKxAnimationTrack and must
// be queried first. The queried face is not kept between calls, so none is left pointing at the
// old track after SetInnerTrack.
#define STRATIX_KEYFRAMES_FORWARD(Operation, Params, Args) \
  HRESULT AnimationTrack::Operation Params {               \
    return WithKeyframes([&](IKxAnimationTrackKeyframes* k) { return k->Operation Args; }); \
  }

// ---- IKxAnimationTrack --------------------------------------------------------------------

STRATIX_TRACK_FORWARD(GetName, (BSTR* name), (name))
STRATIX_TRACK_FORWARD(SetName, (BSTR name), (name))
STRATIX_TRACK_FORWARD(GetAnimationType, (IKxAnimationType** type), (type))
STRATIX_TRACK_FORWARD(SetAnimationType, (IKxAnimationType* type), (type))
STRATIX_TRACK_FORWARD(TrackOperation05, (), ())
STRATIX_TRACK_FORWARD(TrackOperation06, (), ())
STRATIX_TRACK_FORWARD(TrackOperation07, (), ())
STRATIX_TRACK_FORWARD(TrackOperation08, (), ())
STRATIX_TRACK_FORWARD(TrackOperation09, (), ())
STRATIX_TRACK_FORWARD(TrackOperation10, (), ())
STRATIX_TRACK_FORWARD(GetIsEnabled, (VARIANT_BOOL* enabled), (enabled))
STRATIX_TRACK_FORWARD(SetIsEnabled, (VARIANT_BOOL enabled), (enabled))
STRATIX_TRACK_FORWARD(SetUsesDefaultCamera, (VARIANT_BOOL uses), (uses))
STRATIX_TRACK_FORWARD(GetUsesDefaultCamera, (VARIANT_BOOL* uses), (uses))
STRATIX_TRACK_FORWARD(TrackOperation15, (), ())
STRATIX_TRACK_FORWARD(TrackOperation16, (), ())
STRATIX_TRACK_FORWARD(IsObjectAttached, (IUnknown* object, VARIANT_BOOL* attached),
                      (object, attached))
STRATIX_TRACK_FORWARD(TrackOperation18, (), ())
STRATIX_TRACK_FORWARD(AttachObject, (IUnknown* object), (object))
STRATIX_TRACK_FORWARD(TrackOperation20, (), ())
STRATIX_TRACK_FORWARD(TrackOperation21, (), ())
STRATIX_TRACK_FORWARD(TrackOperation24, (), ())
STRATIX_TRACK_FORWARD(TrackOperation25, (), ())

HRESULT AnimationTrack::GenericTrackOperation22(IUnknown* container) {
  // Written by hand because the macro uses one name for both sides, and here they differ:
  // GenericTrackSlots routes TrackOperation22 to this function, which calls the wrapped track's
  // TrackOperation22. The container is not queried for IAnimationContainer, unlike in
  // SceneTrackOperation22.
  return WithTrack([&](IKxAnimationTrack* t) { return t->TrackOperation22(container); });
}

HRESULT AnimationTrack::GenericTrackOperation23(IUnknown* container, double time) {
  return WithTrack([&](IKxAnimationTrack* t) { return t->TrackOperation23(container, time); });
}

// ---- IKxAnimationTrackKeyframes -------------------------------------------------------------

STRATIX_KEYFRAMES_FORWARD(GetActiveProperties, (ILongArray** indices), (indices))
STRATIX_KEYFRAMES_FORWARD(SetActiveProperties, (ILongArray* indices), (indices))
STRATIX_KEYFRAMES_FORWARD(GetPropertyActive, (LONG index, VARIANT_BOOL* active), (index, active))
STRATIX_KEYFRAMES_FORWARD(SetPropertyActive, (LONG index, VARIANT_BOOL active), (index, active))
STRATIX_KEYFRAMES_FORWARD(KeyframesOperation05, (LONG* value), (value))
STRATIX_KEYFRAMES_FORWARD(GetKeyframe, (LONG index, IKxKeyframe** keyframe), (index, keyframe))
STRATIX_KEYFRAMES_FORWARD(KeyframesOperation07, (LONG value, IUnknown* object), (value, object))
STRATIX_KEYFRAMES_FORWARD(InsertKeyframe, (IKxKeyframe* keyframe, LONG index), (keyframe, index))
STRATIX_KEYFRAMES_FORWARD(KeyframesOperation09, (LONG index), (index))
STRATIX_KEYFRAMES_FORWARD(RemoveAllKeyframes, (), ())
STRATIX_KEYFRAMES_FORWARD(FindKeyframe, (double time, IKxKeyframe** keyframe), (time, keyframe))
STRATIX_KEYFRAMES_FORWARD(KeyframesOperation12, (LONG first, LONG second), (first, second))
STRATIX_KEYFRAMES_FORWARD(KeyframesOperation13, (), ())
STRATIX_KEYFRAMES_FORWARD(RefreshKeyframes, (), ())
STRATIX_KEYFRAMES_FORWARD(SetKeyframesOption, (VARIANT_BOOL option), (option))
STRATIX_KEYFRAMES_FORWARD(GetKeyframesOption, (VARIANT_BOOL* option), (option))
STRATIX_KEYFRAMES_FORWARD(KeyframesOperation19, (IUnknown* object), (object))

HRESULT AnimationTrack::GenericPrepareKeyframes(IUnknown* container, LONG option) {
  // Reached from GenericKeyframesSlots::PrepareKeyframes. Passing the container unqueried matters
  // to generic callers: one without IAnimationContainer still arrives, whereas
  // ScenePrepareKeyframes would send null in its place.
  return WithKeyframes(
      [&](IKxAnimationTrackKeyframes* k) { return k->PrepareKeyframes(container, option); });
}

HRESULT AnimationTrack::GenericFinishKeyframes(IUnknown* container, LONG option) {
  return WithKeyframes(
      [&](IKxAnimationTrackKeyframes* k) { return k->FinishKeyframes(container, option); });
}

#undef STRATIX_TRACK_FORWARD
#undef STRATIX_KEYFRAMES_FORWARD

// ---- IAnimationTrackPriv ---------------------------------------------------------------------

HRESULT AnimationTrack::SetInnerTrack(IKxAnimationTrack* track) {
  // A null argument leaves the held track in place, so this call cannot be used to empty the
  // wrapper. The environment wrapper reports the same case as E_FAIL.
  if (!track) return E_INVALIDARG;
  // Name, keyframes and attached objects are read from the wrapped track, so they change with it;
  // nothing is carried over from the old one.
  if (track != inner_.get()) inner_ = ComPtr<IKxAnimationTrack>(track);
  return S_OK;
}

// ---- IPersistStream, IDocumentVersionSupport -----------------------------------------------

HRESULT AnimationTrack::GetClassID(CLSID* clsid) {
  // Answered from a constant without consulting inner_, so it succeeds even when no track is
  // wrapped and stays the same after SetInnerTrack.
  if (!clsid) return E_POINTER;
  *clsid = CLSID_GenericAnimationTrack;
  return S_OK;
}

// The wrapped track's own answer matters here, while the environment wrapper always reports a
// change. In IPersistStream S_OK means changed and S_FALSE unchanged; both are success codes, so
// callers must compare the value instead of using SUCCEEDED.
HRESULT AnimationTrack::IsDirty() {
  return CallInnerAs<IPersistStream>(inner_, [](IPersistStream* p) { return p->IsDirty(); });
}

HRESULT AnimationTrack::Load(IStream* stream) { return InnerLoad(inner_, stream); }

// Only the wrapped track writes to the stream. Anything added here would also have to be consumed
// in Load and counted in GetSizeMax.
HRESULT AnimationTrack::Save(IStream* stream, BOOL clearDirty) {
  return InnerSave(inner_, stream, clearDirty);
}

// The pointer is passed on without a null check, and *size is left unwritten when the call ends in
// E_UNEXPECTED or E_NOINTERFACE.
HRESULT AnimationTrack::GetSizeMax(ULARGE_INTEGER* size) {
  return CallInnerAs<IPersistStream>(inner_,
                                     [&](IPersistStream* p) { return p->GetSizeMax(size); });
}

// A missing track gives S_OK here, but a wrapped track without IDocumentVersionSupport gives
// E_NOINTERFACE.
HRESULT AnimationTrack::SupportsDocumentVersion(LONG documentVersion, VARIANT_BOOL* supported) {
  return InnerSupportsDocumentVersion(inner_, documentVersion, supported);
}

// The result comes from the wrapped track directly; it is not put inside a new AnimationTrack.
HRESULT AnimationTrack::GetObjectForDocumentVersion(LONG documentVersion, IUnknown** standIn) {
  return InnerObjectForDocumentVersion(inner_, documentVersion, standIn);
}

}  // namespace stratix
