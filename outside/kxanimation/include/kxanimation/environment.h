// GenericAnimationEnvironment: the play settings of a container's animation, and what each
// operation of IKxAnimationEnvironment (stratix/host/animation.h) means in this component.
//
// One pass of play runs through the play interval of track time in `duration` seconds;
// the environment plays `count` passes, or passes without end when it loops. The player
// (kxanimation/player.h) maps elapsed time to track time with these settings.
//
// Common results: E_POINTER for a null out-argument, E_INVALIDARG for a refused value (the
// setting keeps its value), E_NOTIMPL for the reserved positions.
//
//  1 GetAnimationType(type)        S_OK and null when none is set.
//  2 SetAnimationType(type)        the type whose tracks selection option 1 plays; null clears.
//  3 GetTrackSelection(tracks)     a new IObjectArray of the selected tracks, in order.
//  4 SetTrackSelection(tracks)     stores the tracks of the list (copied; the list is not
//                                  kept); null selects none. An item that is not an
//                                  IKxAnimationTrack: E_INVALIDARG. A track listed twice is
//                                  kept once.
//  5 GetSelectionOption(option)
//  6 SetSelectionOption(option)    which tracks play: kSelectionTracks (0, at creation) the
//                                  selection; kSelectionTracksOfType (1) every track of the
//                                  container (IHostAnimationTracks) of the environment's type;
//                                  kSelectionAllTracks (2) every track of the container. Only
//                                  enabled tracks play. Other values: E_INVALIDARG.
//  7, 8 EnvironmentOperation07, 08()      reserved: E_NOTIMPL.
//  9 GetDoubleSetting(seconds)     the duration of one pass, seconds.
// 10 SetDoubleSetting(seconds)     finite and > 0 (a pass of no time cannot be played).
// 11, 12 EnvironmentOperation11, 12()    reserved: E_NOTIMPL.
// 13 GetFlagSetting(loop)
// 14 SetFlagSetting(loop)          TRUE: passes repeat without end (count is not used).
// 15 GetIntervalSetting(first, last)
// 16 SetIntervalSetting(first, last)  the track-time interval a pass runs through: finite,
//                                  first < last (an empty or reversed interval is refused).
// 17..22 EnvironmentOperation17..22()    reserved: E_NOTIMPL.
// 23 GetSecondFlagSetting(reverse)
// 24 SetSecondFlagSetting(reverse) TRUE: every pass runs from last back to first.
// 25 GetCountSetting(count)
// 26 SetCountSetting(count)        passes played when not looping: 1 .. kMaximumPassCount.
// 27..30 EnvironmentOperation27..30()    reserved: E_NOTIMPL.
//
// Any nonzero VARIANT_BOOL is TRUE. IPersistStream: the environment stream of
// kxanimation/persistence.h (GetClassID gives CLSID_GenericAnimationEnvironment; IsDirty
// is S_OK after a change since the last Load or Save with clearDirty; GetSizeMax gives the
// exact size). IDocumentVersionSupport as for the track.
#pragma once

#include "stratix/host/animation.h"

namespace kxanimation {

inline constexpr LONG kSelectionTracks = 0;
inline constexpr LONG kSelectionTracksOfType = 1;
inline constexpr LONG kSelectionAllTracks = 2;

inline constexpr double kDefaultDuration = 10.0;  // seconds
inline constexpr double kDefaultIntervalFirst = 0.0;
inline constexpr double kDefaultIntervalLast = 1.0;
inline constexpr LONG kDefaultPassCount = 1;
inline constexpr LONG kMaximumPassCount = 1000000;

}  // namespace kxanimation
