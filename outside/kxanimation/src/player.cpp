/*
 * Maps elapsed seconds to a track time and evaluates the chosen tracks there. PlayFrame turns a
 * frame number into seconds for PlayAt, which maps them through GetTrackTime and passes the result
 * to EvaluateAt; a caller that already has a track time can start at EvaluateAt. Settings and
 * track selection are read from the environment again on each call, so a change shows at the next
 * frame. Evaluation needs both the environment and the container to be set first.
 */
#include "player.h"

#include "kxanimation/environment.h"
#include "obcore/obcore.h"
#include "stratix/host/scene.h"
#include "stratix/interfaces/animation_type.h"

#include <cmath>
#include <limits>
#include <new>

namespace kxanimation {

// Fills settings in place, so after a failure it may hold only some of the values. On success
// duration is finite and above zero, as the division in TrackTimeAt needs, and passes is at least
// 1. The form !(duration > 0) also refuses NaN.
HRESULT ReadPlaySettings(IKxAnimationEnvironment* environment, PlaySettings& settings) {
  if (!environment) return E_UNEXPECTED;
  VARIANT_BOOL loop = VARIANT_FALSE, reverse = VARIANT_FALSE;
  HRESULT hr = environment->GetDoubleSetting(&settings.duration);
  if (SUCCEEDED(hr)) hr = environment->GetIntervalSetting(&settings.first, &settings.last);
  if (SUCCEEDED(hr)) hr = environment->GetFlagSetting(&loop);
  if (SUCCEEDED(hr)) hr = environment->GetSecondFlagSetting(&reverse);
  if (SUCCEEDED(hr)) hr = environment->GetCountSetting(&settings.passes);
  if (FAILED(hr)) return hr;
  // An environment of another make may hold what this one refuses.
  if (!(settings.duration > 0) || !std::isfinite(settings.duration) || settings.passes < 1)
    return E_UNEXPECTED;
  settings.loop = loop != VARIANT_FALSE;
  settings.reverse = reverse != VARIANT_FALSE;
  return S_OK;
}

// With duration 10, passes 2 and a range of 0 to 1, 13 seconds lie in pass 1 at fraction 0.3:
// track time 0.3, or 0.7 in reverse. At 20 seconds the fraction is fixed at 1 and the result is
// false, unless loop is set, which ignores passes and starts again at 0.
bool TrackTimeAt(const PlaySettings& s, double seconds, double& trackTime) {
  // Negative seconds count as 0, the start of the first pass.
  const double elapsed = seconds > 0 ? seconds : 0.0;
  const double span = s.last - s.first;
  double fraction;
  bool playing = true;
  if (!s.loop && elapsed >= s.duration * s.passes) {
    fraction = 1.0;
    playing = false;
  } else {
    const double pass = std::floor(elapsed / s.duration);
    fraction = (elapsed - pass * s.duration) / s.duration;
    // Rounding may leave the fraction a hair outside [0, 1).
    if (fraction < 0) fraction = 0;
    // Wraps to the start of a pass, since only the ended branch above may give the final pose.
    if (fraction >= 1) fraction = 0;
  }
  trackTime = s.reverse ? s.last - fraction * span : s.first + fraction * span;
  return playing;
}

HRESULT GenericAnimationPlayer::SetEnvironment(IKxAnimationEnvironment* environment) {
  // Null is accepted and leaves the player without an environment; calls that need one then return
  // E_UNEXPECTED.
  environment_ = ComPtr<IKxAnimationEnvironment>(environment);
  return S_OK;
}

HRESULT GenericAnimationPlayer::GetEnvironment(IKxAnimationEnvironment** environment) {
  if (!environment) return E_POINTER;
  environment_.copy_to(environment);
  return environment_ ? S_OK : S_FALSE;
}

HRESULT GenericAnimationPlayer::SetContainer(IUnknown* container) {
  // Asks for IUnknown instead of keeping the pointer as passed, because COM guarantees one
  // identity pointer per object only through that query.
  container_ = com_query<IUnknown>(container);
  return S_OK;
}

HRESULT GenericAnimationPlayer::GetContainer(IUnknown** container) {
  if (!container) return E_POINTER;
  container_.copy_to(container);
  return container_ ? S_OK : S_FALSE;
}

// Three passes of 10 seconds give 30; a looping environment gives infinity.
HRESULT GenericAnimationPlayer::GetPlayLength(double* seconds) {
  if (!seconds) return E_POINTER;
  PlaySettings settings{};
  const HRESULT hr = ReadPlaySettings(environment_.get(), settings);
  if (FAILED(hr)) return hr;
  *seconds =
      settings.loop ? std::numeric_limits<double>::infinity() : settings.duration * settings.passes;
  return S_OK;
}

HRESULT GenericAnimationPlayer::GetTrackTime(double seconds, double* trackTime) {
  if (!trackTime) return E_POINTER;
  // Refused here because TrackTimeAt would quietly take NaN as 0.
  if (std::isnan(seconds)) return E_INVALIDARG;
  PlaySettings settings{};
  const HRESULT hr = ReadPlaySettings(environment_.get(), settings);
  if (FAILED(hr)) return hr;
  // S_FALSE means play has ended and is still a success: trackTime then holds the end pose.
  return TrackTimeAt(settings, seconds, *trackTime) ? S_OK : S_FALSE;
}

HRESULT GenericAnimationPlayer::PlayAt(double seconds, double* trackTime) {
  if (std::isnan(seconds)) return E_INVALIDARG;
  if (!container_) return E_UNEXPECTED;
  double time = 0;
  const HRESULT mapped = GetTrackTime(seconds, &time);
  if (FAILED(mapped)) return mapped;
  // The caller may pass null. The time is handed out before evaluation, so it is set even if a
  // track then fails.
  if (trackTime) *trackTime = time;
  const HRESULT played = EvaluateAt(time);
  // Returning mapped keeps the S_FALSE of ended play, so a caller can stop after the end pose has
  // been evaluated.
  return FAILED(played) ? played : mapped;
}

HRESULT GenericAnimationPlayer::PlayFrame(LONG frame, double framesPerSecond, double* trackTime) {
  // Frame 45 at 30 frames per second is 1.5 seconds.
  if (frame < 0 || !std::isfinite(framesPerSecond) || !(framesPerSecond > 0)) return E_INVALIDARG;
  return PlayAt(double(frame) / framesPerSecond, trackTime);
}

HRESULT GenericAnimationPlayer::PlayingTracks(
    std::vector<ComPtr<IKxAnimationTrack>>& tracks) const {
  LONG option = kSelectionTracks;
  // Used without a null test: both callers check environment_ first.
  HRESULT hr = environment_->GetSelectionOption(&option);
  if (FAILED(hr)) return hr;
  ComPtr<IObjectArray> list;
  if (option == kSelectionTracks) {
    hr = environment_->GetTrackSelection(list.put());
  } else {
    ComPtr<IHostAnimationTracks> store = container_.query<IHostAnimationTracks>();
    if (!store) return S_OK;  // a container without tracks plays none
    if (option == kSelectionTracksOfType) {
      ComPtr<IKxAnimationType> type;
      hr = environment_->GetAnimationType(type.put());
      // With no type chosen hr is a success code and the list stays empty, so nothing plays.
      if (FAILED(hr) || !type) return hr;
      hr = store->GetTracksOfType(type.get(), list.put());
    } else {
      hr = store->GetTracks(list.put());
    }
  }
  if (FAILED(hr)) return hr;
  LONG count = 0;
  if (list && FAILED(hr = list->GetCount(&count))) return hr;
  if (count > 0) tracks.reserve(tracks.size() + std::size_t(count));  // one allocation a frame
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IUnknown> item;
    // An item that cannot be fetched, is no track or does not report itself enabled is passed over
    // without failing the rest.
    if (FAILED(list->GetItem(i, item.put()))) continue;
    ComPtr<IKxAnimationTrack> track = item.query<IKxAnimationTrack>();
    VARIANT_BOOL enabled = VARIANT_FALSE;
    if (track && SUCCEEDED(track->GetIsEnabled(&enabled)) && enabled != VARIANT_FALSE)
      tracks.push_back(std::move(track));
  }
  return S_OK;
}

HRESULT GenericAnimationPlayer::EvaluateAt(double trackTime) {
  if (std::isnan(trackTime)) return E_INVALIDARG;
  if (!environment_ || !container_) return E_UNEXPECTED;
  try {
    // Holds its own references, so the loop does not depend on the container's list staying
    // unchanged while tracks evaluate.
    std::vector<ComPtr<IKxAnimationTrack>> tracks;
    HRESULT hr = PlayingTracks(tracks);
    if (FAILED(hr)) return hr;
    HRESULT result = S_OK;
    for (const ComPtr<IKxAnimationTrack>& track : tracks) {
      hr = track->TrackOperation23(container_.get(), trackTime);
      // Keeps the first failure but goes on, so one bad track does not stop the others from
      // moving.
      if (FAILED(hr) && SUCCEEDED(result)) result = hr;
    }
    return result;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT GenericAnimationPlayer::GetPlayingTracks(IObjectArray** tracks) {
  if (!tracks) return E_POINTER;
  *tracks = nullptr;
  if (!environment_) return E_UNEXPECTED;
  try {
    std::vector<ComPtr<IKxAnimationTrack>> playing;
    HRESULT hr = PlayingTracks(playing);
    if (FAILED(hr)) return hr;
    // Owned locally until detach, so a failed Add releases the list and the caller keeps null.
    ComPtr<IObjectArray> list = ObCreate<IObjectArray>(CLSID_ObjectArray);
    if (!list) return E_FAIL;
    for (const ComPtr<IKxAnimationTrack>& track : playing)
      if (FAILED(hr = list->Add(track.get()))) return hr;
    *tracks = list.detach();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace kxanimation
