// GenericAnimationPlayer (kxanimation/player.h).
#pragma once

#include "kxanimation/player.h"
#include "platform/com_object.h"

#include <vector>

namespace kxanimation {

// The environment's settings as the mapping uses them.
struct PlaySettings {
  double duration;
  double first, last;
  bool loop, reverse;
  LONG passes;
};

// Reads the settings (E_UNEXPECTED for a null environment).
HRESULT ReadPlaySettings(IKxAnimationEnvironment* environment, PlaySettings& settings);
// Elapsed seconds to track time; false once play has ended (trackTime: the end pose).
bool TrackTimeAt(const PlaySettings& settings, double seconds, double& trackTime);

class GenericAnimationPlayer final : public platform::ComObject<IKxAnimationPlayer> {
 public:
  HRESULT SetEnvironment(IKxAnimationEnvironment* environment) override;
  HRESULT GetEnvironment(IKxAnimationEnvironment** environment) override;
  HRESULT SetContainer(IUnknown* container) override;
  HRESULT GetContainer(IUnknown** container) override;
  HRESULT GetPlayLength(double* seconds) override;
  HRESULT GetTrackTime(double seconds, double* trackTime) override;
  HRESULT PlayAt(double seconds, double* trackTime) override;
  HRESULT PlayFrame(LONG frame, double framesPerSecond, double* trackTime) override;
  HRESULT EvaluateAt(double trackTime) override;
  HRESULT GetPlayingTracks(IObjectArray** tracks) override;

 private:
  ~GenericAnimationPlayer() override = default;

  // The tracks the environment's selection option chooses, enabled ones only.
  HRESULT PlayingTracks(std::vector<ComPtr<IKxAnimationTrack>>& tracks) const;

  ComPtr<IKxAnimationEnvironment> environment_;
  ComPtr<IUnknown> container_;
};

}  // namespace kxanimation
