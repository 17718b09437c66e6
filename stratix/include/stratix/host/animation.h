// The generic animation component (libkxanimation): the container-neutral track and
// environment that hold keyframes and play settings. The library wraps one of each
// (AnimationTrack, VwAnimationEnvironment) and forwards to it slot by slot, so the
// slot order of these interfaces is fixed.
//
// Positions named ...OperationNN are reserved: the library forwards them unchanged and
// never gives them a meaning; the generic component decides what they do.
// Containers are the host's animation container (IAnimationContainer, the scene);
// times are the caller's unit (the library only compares them).
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"

struct IKxAnimationType;  // stratix/interfaces/animation_type.h
struct IKxKeyframe;       // stratix/interfaces/keyframe.h

// A named sequence of keyframes of one animation type, attached to animated objects.
PLATFORM_INTERFACE(IKxAnimationTrack, IUnknown, "1E915DA0-E328-45C5-8164-4F889F39DB08") {
  virtual HRESULT GetName(BSTR* name) = 0;                        // 1
  virtual HRESULT SetName(BSTR name) = 0;                         // 2
  virtual HRESULT GetAnimationType(IKxAnimationType** type) = 0;  // 3
  virtual HRESULT SetAnimationType(IKxAnimationType* type) = 0;   // 4
  virtual HRESULT TrackOperation05() = 0;                         // 5
  virtual HRESULT TrackOperation06() = 0;                         // 6
  virtual HRESULT TrackOperation07() = 0;                         // 7
  virtual HRESULT TrackOperation08() = 0;                         // 8
  virtual HRESULT TrackOperation09() = 0;                         // 9
  virtual HRESULT TrackOperation10() = 0;                         // 10
  virtual HRESULT GetIsEnabled(VARIANT_BOOL* enabled) = 0;        // 11
  virtual HRESULT SetIsEnabled(VARIANT_BOOL enabled) = 0;         // 12
  // TRUE: the track animates the scene's default camera (tracks built from a path).
  virtual HRESULT SetUsesDefaultCamera(VARIANT_BOOL uses) = 0;   // 13
  virtual HRESULT GetUsesDefaultCamera(VARIANT_BOOL* uses) = 0;  // 14
  virtual HRESULT TrackOperation15() = 0;                        // 15
  virtual HRESULT TrackOperation16() = 0;                        // 16
  // Objects are compared by their IUnknown identity.
  virtual HRESULT IsObjectAttached(IUnknown* object, VARIANT_BOOL* attached) = 0;  // 17
  virtual HRESULT TrackOperation18() = 0;                                          // 18
  virtual HRESULT AttachObject(IUnknown* object) = 0;                              // 19
  virtual HRESULT TrackOperation20() = 0;                                          // 20
  virtual HRESULT TrackOperation21() = 0;                                          // 21
  virtual HRESULT TrackOperation22(IUnknown* container) = 0;                       // 22
  virtual HRESULT TrackOperation23(IUnknown* container, double time) = 0;          // 23
  virtual HRESULT TrackOperation24() = 0;                                          // 24
  virtual HRESULT TrackOperation25() = 0;                                          // 25
};

// The keyframes of a generic track and the property indices it animates.
PLATFORM_INTERFACE(IKxAnimationTrackKeyframes, IUnknown, "7E16CB59-4B2C-4BA7-AC2C-33663C64DF11") {
  virtual HRESULT GetActiveProperties(ILongArray** indices) = 0;  // 1
  // Property indices (of the track's animation type) the track animates.
  virtual HRESULT SetActiveProperties(ILongArray* indices) = 0;             // 2
  virtual HRESULT GetPropertyActive(LONG index, VARIANT_BOOL* active) = 0;  // 3
  virtual HRESULT SetPropertyActive(LONG index, VARIANT_BOOL active) = 0;   // 4
  virtual HRESULT KeyframesOperation05(LONG* value) = 0;                    // 5
  virtual HRESULT GetKeyframe(LONG index, IKxKeyframe** keyframe) = 0;      // 6
  virtual HRESULT KeyframesOperation07(LONG value, IUnknown* object) = 0;   // 7
  // index -1 appends.
  virtual HRESULT InsertKeyframe(IKxKeyframe* keyframe, LONG index) = 0;  // 8
  virtual HRESULT KeyframesOperation09(LONG index) = 0;                   // 9
  virtual HRESULT RemoveAllKeyframes() = 0;                               // 10
  // The keyframe at a time (a time stamp of the track's keyframes).
  virtual HRESULT FindKeyframe(double time, IKxKeyframe** keyframe) = 0;  // 11
  virtual HRESULT KeyframesOperation12(LONG first, LONG second) = 0;      // 12
  virtual HRESULT KeyframesOperation13() = 0;                             // 13
  // Called after the keyframes of a built track have been inserted.
  virtual HRESULT RefreshKeyframes() = 0;  // 14
  // Called around filling a camera track; the library passes option 0.
  virtual HRESULT PrepareKeyframes(IUnknown* container, LONG option) = 0;  // 15
  virtual HRESULT FinishKeyframes(IUnknown* container, LONG option) = 0;   // 16
  // The library sets FALSE before it fills a built track.
  virtual HRESULT SetKeyframesOption(VARIANT_BOOL option) = 0;   // 17
  virtual HRESULT GetKeyframesOption(VARIANT_BOOL* option) = 0;  // 18
  virtual HRESULT KeyframesOperation19(IUnknown* object) = 0;    // 19
};

// The play settings of a scene's animation: the type and tracks played, and timing
// and mode settings. The five settings double, flag, interval, second flag and count
// are the ones legacy animation files carry.
PLATFORM_INTERFACE(IKxAnimationEnvironment, IUnknown, "C3F9A35A-486E-4822-817B-737DC2B34BDA") {
  virtual HRESULT GetAnimationType(IKxAnimationType** type) = 0;  // 1
  virtual HRESULT SetAnimationType(IKxAnimationType* type) = 0;   // 2
  virtual HRESULT GetTrackSelection(IObjectArray** tracks) = 0;   // 3
  // The tracks to play; null selects none.
  virtual HRESULT SetTrackSelection(IObjectArray* tracks) = 0;  // 4
  virtual HRESULT GetSelectionOption(LONG* option) = 0;         // 5
  // The library writes only 0.
  virtual HRESULT SetSelectionOption(LONG option) = 0;                    // 6
  virtual HRESULT EnvironmentOperation07() = 0;                           // 7
  virtual HRESULT EnvironmentOperation08() = 0;                           // 8
  virtual HRESULT GetDoubleSetting(double* value) = 0;                    // 9
  virtual HRESULT SetDoubleSetting(double value) = 0;                     // 10
  virtual HRESULT EnvironmentOperation11() = 0;                           // 11
  virtual HRESULT EnvironmentOperation12() = 0;                           // 12
  virtual HRESULT GetFlagSetting(VARIANT_BOOL* value) = 0;                // 13
  virtual HRESULT SetFlagSetting(VARIANT_BOOL value) = 0;                 // 14
  virtual HRESULT GetIntervalSetting(double* first, double* second) = 0;  // 15
  virtual HRESULT SetIntervalSetting(double first, double second) = 0;    // 16
  virtual HRESULT EnvironmentOperation17() = 0;                           // 17
  virtual HRESULT EnvironmentOperation18() = 0;                           // 18
  virtual HRESULT EnvironmentOperation19() = 0;                           // 19
  virtual HRESULT EnvironmentOperation20() = 0;                           // 20
  virtual HRESULT EnvironmentOperation21() = 0;                           // 21
  virtual HRESULT EnvironmentOperation22() = 0;                           // 22
  virtual HRESULT GetSecondFlagSetting(VARIANT_BOOL* value) = 0;          // 23
  virtual HRESULT SetSecondFlagSetting(VARIANT_BOOL value) = 0;           // 24
  virtual HRESULT GetCountSetting(LONG* value) = 0;                       // 25
  virtual HRESULT SetCountSetting(LONG value) = 0;                        // 26
  virtual HRESULT EnvironmentOperation27() = 0;                           // 27
  virtual HRESULT EnvironmentOperation28() = 0;                           // 28
  // The library's environment answers 29 and 30 itself (S_OK, no effect).
  virtual HRESULT EnvironmentOperation29() = 0;  // 29
  virtual HRESULT EnvironmentOperation30() = 0;  // 30
};

// The generic classes; each also answers IPersistStream and IDocumentVersionSupport.
// GenericAnimationTrack: IKxAnimationTrack, IKxAnimationTrackKeyframes.
// GenericAnimationEnvironment: IKxAnimationEnvironment.
PLATFORM_DECLARE_CLSID(GenericAnimationTrack, "D5ABD666-EB35-405F-B94E-7F9226AF3902")
PLATFORM_DECLARE_CLSID(GenericAnimationEnvironment, "90B5DEE8-2558-4663-8839-88D70558EC7B")
