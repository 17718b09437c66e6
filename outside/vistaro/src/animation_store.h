// The document's animation store, owned by the scene: its tracks in the order they were
// added and its generic environment. The scene is the container of every track and of the
// environment (IKxAnimationContainerBinding): it binds them when it takes them and lets
// them go when it drops them or is destroyed.
#pragma once

#include "kxanimation/kxanimation.h"
#include "stratix/host/scene.h"

#include <vector>

namespace vistaro {

struct StoredTrack {
  ComPtr<IKxAnimationTrack> track;
  ComPtr<IKxAnimationContainerBinding> binding;
};

class AnimationStore {
 public:
  AnimationStore() = default;
  ~AnimationStore();
  AnimationStore(const AnimationStore&) = delete;
  AnimationStore& operator=(const AnimationStore&) = delete;

  // Only tracks of the generic animation component (they answer
  // IKxAnimationContainerBinding) are taken: E_INVALIDARG for others and for null; S_FALSE
  // for a track the store holds already. container: the scene.
  HRESULT AddTrack(IUnknown* container, IKxAnimationTrack* track);
  // The track leaves the store and the environment's selection; S_FALSE when not held.
  HRESULT RemoveTrack(IKxAnimationTrack* track);
  HRESULT RemoveAllTracks();
  // New lists, in order; of a type: the tracks whose type has the same class identifier.
  HRESULT GetTracks(IObjectArray** tracks) const;
  HRESULT GetTracksOfType(IKxAnimationType* type, IObjectArray** tracks) const;

  // Takes the track out of the environment's selection (when there is an environment).
  void Deselect(IKxAnimationTrack* track);

  // The environment, made on first use (E_FAIL when the generic component is not there).
  HRESULT Environment(IUnknown* container, ComPtr<IKxAnimationEnvironment>& environment);

  // Puts tracks in place of the held ones (bound to the container) and hands back the
  // ones it held (let go). Throws nothing.
  std::vector<StoredTrack> ReplaceTracks(IUnknown* container, std::vector<StoredTrack> tracks);
  const std::vector<StoredTrack>& Tracks() const { return tracks_; }

 private:
  std::vector<StoredTrack> tracks_;
  ComPtr<IKxAnimationEnvironment> environment_;
};

}  // namespace vistaro
