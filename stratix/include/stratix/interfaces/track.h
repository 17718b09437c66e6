// The 3D scene's animation track: a wrapper around one generic track
// (stratix/host/animation.h) with the older 3D-scene interface.
//
// Implementers: IAnimationTrack shares operation names and, in places, signatures with
// IKxAnimationTrack and IKxAnimationTrackKeyframes. TrackOperation22, PrepareKeyframes,
// FinishKeyframes and TrackOperation23 query their container for IAnimationContainer
// here but pass it unchanged on the generic face, so a class implementing both must
// route those slots separately.
//
// Every operation reaches the generic operation of the same name: "generic T n" is
// position n of IKxAnimationTrack, "generic K n" position n of IKxAnimationTrackKeyframes
// (the wrapped track is queried for it on each call). The wrapper checks only what is said
// below and clamps nothing; otherwise the result is the generic track's, unchanged. Two
// results are the wrapper's own, for every operation that forwards:
//   E_UNEXPECTED   no generic track is wrapped (it could not be made)
//   E_NOINTERFACE  the wrapped track does not answer the interface the operation needs
// Units and ranges are the generic track's: times are the keyframes' time stamps (the
// caller's unit, compared only); property indices 0 .. the type's property count - 1;
// keyframe indices 0 .. keyframe count - 1; flags any VARIANT_BOOL, nonzero being TRUE.
// The generic animation component's meaning of each position: kxanimation/track.h.
#pragma once

#include "platform/com.h"
#include "stratix/host/animation.h"
#include "stratix/host/geometry.h"
#include "stratix/interfaces/animation_type.h"
#include "stratix/interfaces/keyframe.h"

// A track of keyframes of one animation type, in 3D-scene types. Each operation reaches
// the generic operation of the same name (container arguments: any object).
// TrackOperationNN and KeyframesOperationNN are named by their generic slot only; the names stay.
PLATFORM_INTERFACE(IAnimationTrack, IUnknown, "55E594A8-1F30-4548-AA5A-48C515AE4772") {
  // Generic K1: a new list of the animated property indices, ascending.
  virtual HRESULT GetActiveProperties(ILongArray** indices) = 0;            // 1
  // Generic K2: exactly the listed indices become animated.
  virtual HRESULT SetActiveProperties(ILongArray* indices) = 0;             // 2
  // Generic K3, K4: one property index.
  virtual HRESULT GetPropertyActive(LONG index, VARIANT_BOOL* active) = 0;  // 3
  virtual HRESULT SetPropertyActive(LONG index, VARIANT_BOOL active) = 0;   // 4
  // Generic T1, T2: the track's name (a copy either way).
  virtual HRESULT GetName(BSTR* name) = 0;                                  // 5
  virtual HRESULT SetName(BSTR name) = 0;                                   // 6
  // Generic T3, its result queried for IAnimationType. Null out: E_POINTER. The generic
  // failure unchanged (out null); S_OK and null when the generic track has no type or it
  // lacks IAnimationType.
  virtual HRESULT GetAnimationType(IAnimationType** type) = 0;                     // 7
  // Generic T4 with the argument queried for IKxAnimationType (null passes on when the
  // argument is null or lacks it).
  virtual HRESULT SetAnimationType(IAnimationType* type) = 0;                      // 8
  // Generic K5: the number of keyframes.
  virtual HRESULT KeyframesOperation05(LONG* value) = 0;                           // 9
  // Generic K6, its keyframe queried for IKeyframe. Null out: E_POINTER. S_OK (with the
  // keyframe, or null) whenever the generic call succeeded; otherwise its failure.
  virtual HRESULT GetKeyframe(LONG index, IKeyframe** keyframe) = 0;               // 10
  // Generic T5: detaches every object.
  virtual HRESULT TrackOperation05() = 0;                                          // 11
  // Generic T6 .. T10: reserved by the generic component (E_NOTIMPL there).
  virtual HRESULT TrackOperation06() = 0;                                          // 12
  virtual HRESULT TrackOperation07() = 0;                                          // 13
  virtual HRESULT TrackOperation08() = 0;                                          // 14
  virtual HRESULT TrackOperation09() = 0;                                          // 15
  virtual HRESULT TrackOperation10() = 0;                                          // 16
  // Generic T11, T12: whether the player plays the track (TRUE at creation).
  virtual HRESULT GetIsEnabled(VARIANT_BOOL* enabled) = 0;                         // 17
  virtual HRESULT SetIsEnabled(VARIANT_BOOL enabled) = 0;                          // 18
  // Generic K17, K18: TRUE (at creation) keeps keyframes in time-stamp order as they are
  // inserted; FALSE inserts where asked until RefreshKeyframes orders them.
  virtual HRESULT SetKeyframesOption(VARIANT_BOOL option) = 0;                     // 19
  virtual HRESULT GetKeyframesOption(VARIANT_BOOL* option) = 0;                    // 20
  // Generic T13, T14: TRUE drives the container's main viewer camera instead of the
  // attached objects.
  virtual HRESULT SetUsesDefaultCamera(VARIANT_BOOL uses) = 0;                     // 21
  virtual HRESULT GetUsesDefaultCamera(VARIANT_BOOL* uses) = 0;                    // 22
  // Generic T15, T16: reserved.
  virtual HRESULT TrackOperation15() = 0;                                          // 23
  virtual HRESULT TrackOperation16() = 0;                                          // 24
  // Generic T17: whether the object (by IUnknown identity) is attached.
  virtual HRESULT IsObjectAttached(IUnknown* object, VARIANT_BOOL* attached) = 0;  // 25
  // Generic T18: reserved.
  virtual HRESULT TrackOperation18() = 0;                                          // 26
  // Generic T19: attaches an object the track's type applies to (S_FALSE: attached already).
  virtual HRESULT AttachObject(IUnknown* object) = 0;                              // 27
  // Generic T20, T21: reserved.
  virtual HRESULT TrackOperation20() = 0;                                          // 28
  virtual HRESULT TrackOperation21() = 0;                                          // 29
  // Generic T22 with the container's IAnimationContainer (null when it lacks one):
  // returns the animated objects to their unanimated state.
  virtual HRESULT TrackOperation22(IUnknown* container) = 0;                       // 30
  // Generic K8 with the keyframe's IKxKeyframe (null when it lacks one, which the generic
  // track refuses with E_INVALIDARG). index: 0 .. count inserts before it; -1 appends.
  virtual HRESULT InsertKeyframe(IKeyframe* keyframe, LONG index) = 0;     // 31
  // Generic K9: removes the keyframe at index.
  virtual HRESULT KeyframesOperation09(LONG index) = 0;                    // 32
  // Generic K10.
  virtual HRESULT RemoveAllKeyframes() = 0;                                // 33
  // Generic K11 (the keyframe with that time stamp), converted as GetKeyframe: null out
  // E_POINTER; S_OK with null when there is none.
  virtual HRESULT FindKeyframe(double time, IKeyframe** keyframe) = 0;     // 34
  // Generic K12: removes the keyframes first .. second (inclusive).
  virtual HRESULT KeyframesOperation12(LONG first, LONG second) = 0;       // 35
  // Generic K13: reserved.
  virtual HRESULT KeyframesOperation13() = 0;                              // 36
  // Generic K14: orders the keyframes by their current time stamps.
  virtual HRESULT RefreshKeyframes() = 0;                                  // 37
  // Generic K15, K16 with the container's IAnimationContainer (null when it lacks one):
  // around filling a track. option: 0 for PrepareKeyframes; 0 (leave the objects) or 1
  // (give them back the state PrepareKeyframes captured) for FinishKeyframes.
  virtual HRESULT PrepareKeyframes(IUnknown* container, LONG option) = 0;  // 38
  virtual HRESULT FinishKeyframes(IUnknown* container, LONG option) = 0;   // 39
  // Generic T23 with the container's IAnimationContainer (null when it lacks one) and the
  // time unchanged: evaluates the track at time (before the first keyframe its values,
  // after the last its values; E_INVALIDARG for NaN there).
  virtual HRESULT TrackOperation23(IUnknown* container, double time) = 0;  // 40
};

// Swaps the generic track a wrapper forwards to.
PLATFORM_INTERFACE(IAnimationTrackPriv, IUnknown, "872FA3FF-5BB2-4D58-8356-AC015C9D425E") {
  // track must be an IKxAnimationTrack pointer (it is not queried). Null: E_INVALIDARG.
  // The pointer held now: S_OK, no reference changes. Otherwise it is held (one reference)
  // in place of the old one; S_OK.
  virtual HRESULT SetInnerTrack(IKxAnimationTrack* track) = 0;
};
