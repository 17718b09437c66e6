// The scene's animation: IHostAnimationTracks and IHostAnimationSupport over its store.
#include "animation_extension.h"
#include "scene.h"

namespace vistaro {

HRESULT Scene::GetTracksOfType(IKxAnimationType* type, IObjectArray** tracks) {
  return animation_.GetTracksOfType(type, tracks);
}

// The scene passes its COM identity as the container, the same pointer that SequenceStore binds
// loaded tracks to, so added and loaded tracks name one container.
HRESULT Scene::AddTrack(IKxAnimationTrack* track) { return animation_.AddTrack(Identity(), track); }

HRESULT Scene::RemoveTrack(IKxAnimationTrack* track) { return animation_.RemoveTrack(track); }

HRESULT Scene::GetTracks(IObjectArray** tracks) { return animation_.GetTracks(tracks); }

HRESULT Scene::RemoveAllTracks() { return animation_.RemoveAllTracks(); }

// Each call makes a new extension that is given a counted reference to the scene. The scene does
// not store the extension, so this makes no reference cycle.
HRESULT Scene::GetAnimationExtension(IAnimationExtension** extension) {
  return HandOut<IAnimationExtension>(MakeObject<AnimationExtension>(ComPtr<Scene>(this)),
                                      extension);
}

}  // namespace vistaro
