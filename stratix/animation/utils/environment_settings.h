// The five play settings an animation file's legacy layout carries, copied between the
// extension's generic environment (IKxAnimationEnvironment) and an environment object that
// answers IVwAnimationEnvironment2: the duration of a pass (double), looping (flag), the
// play interval (two doubles), reversed play (second flag) and the pass count, in that
// order, each read from the source and written to the destination. A setting the source
// cannot give is not written; what the destination answers is not checked (it keeps a value
// it refuses). Nothing is done when either object is missing or the environment object lacks
// IVwAnimationEnvironment2.
#pragma once

#include "stratix/host/animation.h"

namespace stratix::animation_file {

void CopyEnvironmentSettings(IKxAnimationEnvironment* from, IUnknown* to);
void CopyEnvironmentSettings(IUnknown* from, IKxAnimationEnvironment* to);

}  // namespace stratix::animation_file
