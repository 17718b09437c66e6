// Animation files as the fault tests save and load them: through the utility object
// (SceneAnimationUtils made by class identifier, as a host makes it) and an animated scene
// of the reference host; what a load may change, seen from outside; and the generations
// the kill tests' writer saves. Free of the test framework: the kill tests' writer uses it.
#pragma once

#include "obcore/obcore.h"
#include "platform_files.h"
#include "stratix/interfaces/utils.h"
#include "support/animated_scene.h"

#include <cstdint>
#include <filesystem>

namespace faults_test {

inline constexpr LONG kLegacyLayout = 1;
inline constexpr LONG kCurrentLayout = zephraLumeoVersionCurrent;

HRESULT SaveAnimationFile(IUnknown* scene, const std::filesystem::path& file, LONG version);
HRESULT LoadAnimationFile(IUnknown* scene, const std::filesystem::path& file);

// What those make before calling the utility object, for a caller that must make them
// first: the object, and the path as a BSTR.
ComPtr<IKxAnimationUtilsImplPriv> AnimationUtils();
BString PathText(const std::filesystem::path& file);

// Everything a load may change: the scene's whole animation (the extension's stream: its
// tracks, the environment's settings and selection) and the thread's VwAnimationEnvironment.
struct SceneAnimation {
  Bytes animation;
  Bytes threadEnvironment;
  bool operator==(const SceneAnimation&) const = default;
};
SceneAnimation AnimationOf(const test_support::AnimatedScene& scene);

// The animated scene with `extra` more camera tracks: with a dozen, its animation no
// longer fits the file's mini stream and is read from sectors of its own.
bool AnimateWithMoreTracks(test_support::AnimatedScene& scene, uint64_t extra);

// Generation g of the kill tests' animation files: the animated scene, its environment's
// duration g, and g % 4 more camera tracks; saved in the legacy layout when g is odd, the
// current one otherwise. False when a step fails.
bool GiveGeneration(test_support::AnimatedScene& scene, uint64_t generation);
LONG GenerationLayout(uint64_t generation);
// The generation the file holds: its duration once loaded into a fresh scene; 0 when it
// does not load.
uint64_t AnimationGeneration(const std::filesystem::path& file);

}  // namespace faults_test
