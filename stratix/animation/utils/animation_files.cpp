// Animation files: a scene's animation exported to and imported from a compound file of its
// own. Not available yet: both operations answer E_NOTIMPL and touch nothing.
#include "animation/utils/scene_animation_utils.h"

namespace stratix {

HRESULT SceneAnimationUtils::SaveAnimationFile(IUnknown*, BSTR, LONG) { return E_NOTIMPL; }

HRESULT SceneAnimationUtils::LoadAnimationFile(IUnknown*, BSTR) { return E_NOTIMPL; }

}  // namespace stratix
