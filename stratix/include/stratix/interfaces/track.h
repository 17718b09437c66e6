// The 3D scene's animation track: a wrapper around one generic track
// (stratix/host/animation.h) with the older 3D-scene interface.
//
// Implementers: IAnimationTrack shares operation names and, in places, signatures with
// IKxAnimationTrack and IKxAnimationTrackKeyframes. TrackOperation22, PrepareKeyframes,
// FinishKeyframes and TrackOperation23 query their container for IAnimationContainer
// here but pass it unchanged on the generic face, so a class implementing both must
// route those slots separately.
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
  virtual HRESULT GetActiveProperties(ILongArray** indices) = 0;            // 1
  virtual HRESULT SetActiveProperties(ILongArray* indices) = 0;             // 2
  virtual HRESULT GetPropertyActive(LONG index, VARIANT_BOOL* active) = 0;  // 3
  virtual HRESULT SetPropertyActive(LONG index, VARIANT_BOOL active) = 0;   // 4
  virtual HRESULT GetName(BSTR* name) = 0;                                  // 5
  virtual HRESULT SetName(BSTR name) = 0;                                   // 6
  // S_OK and null when the generic track has no type or it lacks IAnimationType.
  virtual HRESULT GetAnimationType(IAnimationType** type) = 0;                     // 7
  virtual HRESULT SetAnimationType(IAnimationType* type) = 0;                      // 8
  virtual HRESULT KeyframesOperation05(LONG* value) = 0;                           // 9
  virtual HRESULT GetKeyframe(LONG index, IKeyframe** keyframe) = 0;               // 10
  virtual HRESULT TrackOperation05() = 0;                                          // 11
  virtual HRESULT TrackOperation06() = 0;                                          // 12
  virtual HRESULT TrackOperation07() = 0;                                          // 13
  virtual HRESULT TrackOperation08() = 0;                                          // 14
  virtual HRESULT TrackOperation09() = 0;                                          // 15
  virtual HRESULT TrackOperation10() = 0;                                          // 16
  virtual HRESULT GetIsEnabled(VARIANT_BOOL* enabled) = 0;                         // 17
  virtual HRESULT SetIsEnabled(VARIANT_BOOL enabled) = 0;                          // 18
  virtual HRESULT SetKeyframesOption(VARIANT_BOOL option) = 0;                     // 19
  virtual HRESULT GetKeyframesOption(VARIANT_BOOL* option) = 0;                    // 20
  virtual HRESULT SetUsesDefaultCamera(VARIANT_BOOL uses) = 0;                     // 21
  virtual HRESULT GetUsesDefaultCamera(VARIANT_BOOL* uses) = 0;                    // 22
  virtual HRESULT TrackOperation15() = 0;                                          // 23
  virtual HRESULT TrackOperation16() = 0;                                          // 24
  virtual HRESULT IsObjectAttached(IUnknown* object, VARIANT_BOOL* attached) = 0;  // 25
  virtual HRESULT TrackOperation18() = 0;                                          // 26
  virtual HRESULT AttachObject(IUnknown* object) = 0;                              // 27
  virtual HRESULT TrackOperation20() = 0;                                          // 28
  virtual HRESULT TrackOperation21() = 0;                                          // 29
  virtual HRESULT TrackOperation22(IUnknown* container) = 0;                       // 30
  // index -1 appends.
  virtual HRESULT InsertKeyframe(IKeyframe* keyframe, LONG index) = 0;     // 31
  virtual HRESULT KeyframesOperation09(LONG index) = 0;                    // 32
  virtual HRESULT RemoveAllKeyframes() = 0;                                // 33
  virtual HRESULT FindKeyframe(double time, IKeyframe** keyframe) = 0;     // 34
  virtual HRESULT KeyframesOperation12(LONG first, LONG second) = 0;       // 35
  virtual HRESULT KeyframesOperation13() = 0;                              // 36
  virtual HRESULT RefreshKeyframes() = 0;                                  // 37
  virtual HRESULT PrepareKeyframes(IUnknown* container, LONG option) = 0;  // 38
  virtual HRESULT FinishKeyframes(IUnknown* container, LONG option) = 0;   // 39
  virtual HRESULT TrackOperation23(IUnknown* container, double time) = 0;  // 40
};

// Swaps the generic track a wrapper forwards to.
PLATFORM_INTERFACE(IAnimationTrackPriv, IUnknown, "872FA3FF-5BB2-4D58-8356-AC015C9D425E") {
  // track must be an IKxAnimationTrack pointer (it is not queried).
  virtual HRESULT SetInnerTrack(IKxAnimationTrack* track) = 0;
};
