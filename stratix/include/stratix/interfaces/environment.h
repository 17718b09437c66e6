// The 3D scene's animation environment: a wrapper around one generic environment
// (stratix/host/animation.h) with the scene application's own interfaces.
// IVwAnimationEnvironment2 extends IVwAnimationEnvironment, so one table serves both.
//
// Every operation reaches the IKxAnimationEnvironment operation of the same name ("generic
// n" is its position n). The wrapper checks only what is said below and clamps nothing;
// otherwise the result is the generic environment's, unchanged. While no generic
// environment is wrapped (it could not be made) every forwarded operation returns
// E_UNEXPECTED. Meanings, units and ranges are the generic environment's (for the generic
// animation component: kxanimation/environment.h): the double setting is the duration of
// one play pass in seconds (> 0), the flag setting looping, the interval setting the
// track-time interval played (first < second), the second flag setting reversed play, the
// count setting the number of passes (>= 1); refused values give E_INVALIDARG there.
#pragma once

#include "platform/com.h"
#include "stratix/host/animation.h"
#include "stratix/host/geometry.h"
#include "stratix/interfaces/animation_type.h"

// The play settings: animation type, track selection and selection option.
// EnvironmentOperationNN here and below are named by their generic slot only; the names stay.
PLATFORM_INTERFACE(IVwAnimationEnvironment, IUnknown, "516348B3-78D3-4BDF-945E-EFA57D62FBB6") {
  // Generic 1, converted. Null out: E_POINTER. The generic failure unchanged. E_FAIL, out
  // not written, when the generic environment has no type or it lacks IAnimationType.
  virtual HRESULT GetAnimationType(IAnimationType** type) = 0;   // 1
  // Generic 2 with the argument queried for IKxAnimationType (null passes on when it is
  // null or lacks it).
  virtual HRESULT SetAnimationType(IAnimationType* type) = 0;    // 2
  // Generic 3, 4: the tracks played (a new list out; the list in is copied, null: none).
  virtual HRESULT GetTrackSelection(IObjectArray** tracks) = 0;  // 3
  virtual HRESULT SetTrackSelection(IObjectArray* tracks) = 0;   // 4
  // Generic 5, 6: which tracks play, 0 the selection (the library writes only 0).
  virtual HRESULT GetSelectionOption(LONG* option) = 0;          // 5
  virtual HRESULT SetSelectionOption(LONG option) = 0;           // 6
  // Generic 7, 8: reserved by the generic component (E_NOTIMPL there).
  virtual HRESULT EnvironmentOperation07() = 0;                  // 7
  virtual HRESULT EnvironmentOperation08() = 0;                  // 8
};

// The timing and mode settings, after those of IVwAnimationEnvironment.
PLATFORM_INTERFACE(IVwAnimationEnvironment2, IVwAnimationEnvironment,
                   "D085DF40-837D-45A0-95B7-F2098DB8A922") {
  // Generic 9, 10: the duration of one pass, seconds.
  virtual HRESULT GetDoubleSetting(double* value) = 0;                    // 9
  virtual HRESULT SetDoubleSetting(double value) = 0;                     // 10
  // Generic 13, 14: looping.
  virtual HRESULT GetFlagSetting(VARIANT_BOOL* value) = 0;               // 11
  virtual HRESULT SetFlagSetting(VARIANT_BOOL value) = 0;                 // 12
  // Generic 15, 16: the track-time interval of a pass, in the keyframes' time unit.
  virtual HRESULT GetIntervalSetting(double* first, double* second) = 0;  // 13
  virtual HRESULT SetIntervalSetting(double first, double second) = 0;    // 14
  // Generic 19 .. 22: reserved.
  virtual HRESULT EnvironmentOperation19() = 0;                           // 15
  virtual HRESULT EnvironmentOperation20() = 0;                           // 16
  virtual HRESULT EnvironmentOperation21() = 0;                           // 17
  virtual HRESULT EnvironmentOperation22() = 0;                           // 18
  // Generic 23, 24: reversed play.
  virtual HRESULT GetSecondFlagSetting(VARIANT_BOOL* value) = 0;         // 19
  virtual HRESULT SetSecondFlagSetting(VARIANT_BOOL value) = 0;           // 20
  // Generic 25, 26: the number of passes when not looping.
  virtual HRESULT GetCountSetting(LONG* value) = 0;                      // 21
  virtual HRESULT SetCountSetting(LONG value) = 0;                        // 22
};

// Swaps the generic environment a wrapper forwards to.
PLATFORM_INTERFACE(IAnimationEnvironmentPriv, IUnknown, "40DCA97A-C998-4FFE-986F-F72FD91FA3DC") {
  // environment must be an IKxAnimationEnvironment pointer (it is not queried). Null:
  // E_FAIL. The pointer held now: S_OK. Otherwise it is held (one reference) in place of
  // the old one; S_OK. The environment is the thread's singleton: every holder on the
  // thread sees the swap.
  virtual HRESULT SetInnerEnvironment(IKxAnimationEnvironment* environment) = 0;
};
