// The 3D scene's animation environment: a wrapper around one generic environment
// (stratix/host/animation.h) with the scene application's own interfaces.
// IVwAnimationEnvironment2 extends IVwAnimationEnvironment, so one table serves both.
#pragma once

#include "platform/com.h"
#include "stratix/host/animation.h"
#include "stratix/host/geometry.h"
#include "stratix/interfaces/animation_type.h"

// The play settings: animation type, track selection and selection option.
// EnvironmentOperationNN here and below are named by their generic slot only; the names stay.
PLATFORM_INTERFACE(IVwAnimationEnvironment, IUnknown, "516348B3-78D3-4BDF-945E-EFA57D62FBB6") {
  // E_FAIL, out not written, when the generic environment has no type or it lacks
  // IAnimationType.
  virtual HRESULT GetAnimationType(IAnimationType** type) = 0;   // 1
  virtual HRESULT SetAnimationType(IAnimationType* type) = 0;    // 2
  virtual HRESULT GetTrackSelection(IObjectArray** tracks) = 0;  // 3
  virtual HRESULT SetTrackSelection(IObjectArray* tracks) = 0;   // 4
  virtual HRESULT GetSelectionOption(LONG* option) = 0;          // 5
  virtual HRESULT SetSelectionOption(LONG option) = 0;           // 6
  virtual HRESULT EnvironmentOperation07() = 0;                  // 7
  virtual HRESULT EnvironmentOperation08() = 0;                  // 8
};

// The timing and mode settings, after those of IVwAnimationEnvironment.
PLATFORM_INTERFACE(IVwAnimationEnvironment2, IVwAnimationEnvironment,
                   "D085DF40-837D-45A0-95B7-F2098DB8A922") {
  virtual HRESULT GetDoubleSetting(double* value) = 0;                    // 9
  virtual HRESULT SetDoubleSetting(double value) = 0;                     // 10
  virtual HRESULT GetFlagSetting(VARIANT_BOOL* value) = 0;               // 11
  virtual HRESULT SetFlagSetting(VARIANT_BOOL value) = 0;                 // 12
  virtual HRESULT GetIntervalSetting(double* first, double* second) = 0;  // 13
  virtual HRESULT SetIntervalSetting(double first, double second) = 0;    // 14
  virtual HRESULT EnvironmentOperation19() = 0;                           // 15
  virtual HRESULT EnvironmentOperation20() = 0;                           // 16
  virtual HRESULT EnvironmentOperation21() = 0;                           // 17
  virtual HRESULT EnvironmentOperation22() = 0;                           // 18
  virtual HRESULT GetSecondFlagSetting(VARIANT_BOOL* value) = 0;         // 19
  virtual HRESULT SetSecondFlagSetting(VARIANT_BOOL value) = 0;           // 20
  virtual HRESULT GetCountSetting(LONG* value) = 0;                      // 21
  virtual HRESULT SetCountSetting(LONG value) = 0;                        // 22
};

// Swaps the generic environment a wrapper forwards to.
PLATFORM_INTERFACE(IAnimationEnvironmentPriv, IUnknown, "40DCA97A-C998-4FFE-986F-F72FD91FA3DC") {
  // environment must be an IKxAnimationEnvironment pointer (it is not queried).
  virtual HRESULT SetInnerEnvironment(IKxAnimationEnvironment* environment) = 0;
};
