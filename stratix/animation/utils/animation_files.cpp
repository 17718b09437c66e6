// Animation files: SceneAnimationUtils' operations 3 and 4 (animation_file_save.cpp,
// animation_file_load.cpp) and what the two share.
#include "animation/utils/animation_file.h"
#include "animation/utils/scene_animation_utils.h"

#include "module/call_guard.h"
#include "obcore/obcore.h"

#include <cstdio>

namespace stratix {

// Save may throw std::bad_alloc, and a COM method reports by HRESULT, so the call runs inside
// GuardCall.
HRESULT SceneAnimationUtils::SaveAnimationFile(IUnknown* scene, BSTR path, LONG documentVersion) {
  return GuardCall([&] { return animation_file::Save(scene, path, documentVersion); });
}

HRESULT SceneAnimationUtils::LoadAnimationFile(IUnknown* scene, BSTR path) {
  return GuardCall([&] { return animation_file::Load(scene, path); });
}

namespace animation_file {

HRESULT ExtensionOf(IUnknown* scene, const char* operation, HRESULT nullSceneResult,
                    ComPtr<IAnimationExtension>& extension) {
  // The one result the callers choose: Save passes E_INVALIDARG for a null scene, Load passes
  // E_POINTER.
  if (!scene) return Refuse(nullSceneResult, kUtilsCalls, operation, "scene is null");
  const ComPtr<IHostScene> hostScene = com_query<IHostScene>(scene);
  if (!hostScene) return Refuse(E_INVALIDARG, kUtilsCalls, operation, "object is not a scene");
  const ComPtr<IHostAnimationSupport> support = hostScene.query<IHostAnimationSupport>();
  // A scene without IHostAnimationSupport skips this call and leaves the argument untouched, so
  // extension must come in empty for the test below to catch that case. Save and Load both pass a
  // fresh pointer.
  if (support && FAILED(support->GetAnimationExtension(extension.put()))) extension.reset();
  if (!extension) return Refuse(E_FAIL, kUtilsCalls, operation, "scene has no animation extension");
  return S_OK;
}

HRESULT LegacyPartsOf(IAnimationExtension* extension, const char* operation,
                      ComPtr<ISequenceStore>& sequences, ComPtr<IKxAnimationEnvironment>& generic) {
  if (FAILED(extension->GetSequenceStore(sequences.put()))) sequences.reset();
  if (FAILED(extension->GetEnvironment(generic.put()))) generic.reset();
  if (sequences && generic) return S_OK;
  // When both parts are missing, the message names the sequence store.
  return Refuse(E_FAIL, kUtilsCalls, operation,
                sequences ? "animation extension has no environment"
                          : "animation extension has no sequence store");
}

HRESULT NewObjectStream(const char* operation, ComPtr<IObjectStream>& objects) {
  const HRESULT hr = ObCreate(CLSID_ObjectStream, objects);
  return FAILED(hr) ? Failed(E_FAIL, operation, "object stream cannot be made", hr) : S_OK;
}

// The two codes go separate ways: hr appears only in the text, result is handed to Refuse. With
// E_OUTOFMEMORY as hr, "stream cannot be created" becomes "stream cannot be created (0x8007000E)".
// The suffix takes 13 characters, so a text of up to 114 fits the buffer with its terminator; a
// longer one is cut at the end and loses the code first.
HRESULT Failed(HRESULT result, const char* operation, const char* what, HRESULT hr) {
  char problem[128];
  std::snprintf(problem, sizeof problem, "%s (0x%08X)", what, unsigned(hr));
  return Refuse(result, kUtilsCalls, operation, problem);
}

}  // namespace animation_file
}  // namespace stratix
