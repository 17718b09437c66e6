// GenericAnimationPlayer: plays an environment's tracks in a container. It maps elapsed
// play time (wall-clock seconds since play began, or a frame number at a frame rate) to
// track time with the environment's settings (kxanimation/environment.h) and evaluates
// the tracks the environment chooses (its selection option; enabled tracks only) at that
// track time (IKxAnimationTrack::TrackOperation23).
//
// The mapping, for elapsed seconds e (negative e is taken as 0), duration d, interval
// [first, last], pass count n (infinite when looping):
//   e >= n * d: play has ended; the track time is the end of the last pass.
//   otherwise:  pass k = floor(e / d), fraction f = (e - k * d) / d,
//               track time = first + f * (last - first), or last - f * (last - first)
//               when reversed.
// Frame i at r frames per second is elapsed time i / r, so stepping by frames gives the
// poses of stepping by time through the same instants.
#pragma once

#include "platform/com.h"
#include "stratix/host/animation.h"

PLATFORM_INTERFACE(IKxAnimationPlayer, IUnknown, "23745C1A-8D22-4D88-96C8-9976EC015CE3") {
  // The environment whose settings and tracks are played (held with a reference; null
  // clears). Its settings are read at every call, so changes apply at once.
  virtual HRESULT SetEnvironment(IKxAnimationEnvironment* environment) = 0;
  virtual HRESULT GetEnvironment(IKxAnimationEnvironment** environment) = 0;  // S_FALSE, null: none
  // The container the tracks play in (the host's scene; held with a reference; null clears).
  virtual HRESULT SetContainer(IUnknown* container) = 0;
  virtual HRESULT GetContainer(IUnknown** container) = 0;  // S_FALSE and null when none
  // The whole play time in seconds: duration * passes, +infinity when looping.
  // E_UNEXPECTED without an environment.
  virtual HRESULT GetPlayLength(double* seconds) = 0;
  // The track time at elapsed seconds (see above): S_OK while playing, S_FALSE once play has
  // ended. E_INVALIDARG for NaN; E_UNEXPECTED without an environment.
  virtual HRESULT GetTrackTime(double seconds, double* trackTime) = 0;
  // Plays the frame at elapsed seconds: the track time as GetTrackTime gives it (written to
  // trackTime when not null), then every playing track evaluated at it. S_OK while playing,
  // S_FALSE once play has ended (the end pose is written); the first failure of a track
  // after all tracks were evaluated. E_UNEXPECTED without an environment or a container.
  virtual HRESULT PlayAt(double seconds, double* trackTime) = 0;
  // PlayAt(frame / framesPerSecond). E_INVALIDARG for a negative frame or a frame rate that
  // is not finite and > 0.
  virtual HRESULT PlayFrame(LONG frame, double framesPerSecond, double* trackTime) = 0;
  // Evaluates every playing track at a track time, without the mapping. E_INVALIDARG for
  // NaN; E_UNEXPECTED without an environment or a container.
  virtual HRESULT EvaluateAt(double trackTime) = 0;
  // The tracks that play now (selection option, enabled flags): a new IObjectArray.
  virtual HRESULT GetPlayingTracks(IObjectArray** tracks) = 0;
};

PLATFORM_DECLARE_CLSID(GenericAnimationPlayer, "2F407E9C-F19D-49A9-A356-6F969B076CCB")
