/*
 * Turns bookmarks into keyframes and reads or sets a scene graph's display flag for callers
 * holding plain IUnknown pointers. Arguments are checked by querying for the interface each step
 * needs, and a missing one ends the call with a Refuse result naming the operation. Both flag
 * methods reach the scene graph through SceneDisplayOf, so they refuse the same documents in the
 * same way. The work runs inside GuardCall, with out-argument checks made before it.
 */
#include "animation/utils/scene_animation_utils.h"

#include "module/call_guard.h"
#include "stratix/interfaces/bookmark.h"

namespace stratix {

// The cast selects the interface's own base subobject, since the class also derives from Unknown;
// any other identifier yields null.
IUnknown* SceneAnimationUtils::FindInterface(REFIID iid) {
  if (iid == IID_IKxAnimationUtilsImplPriv) return static_cast<IKxAnimationUtilsImplPriv*>(this);
  return nullptr;
}

HRESULT SceneAnimationUtils::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = CLSID_SceneAnimationUtils;
  return S_OK;
}

// ---- Keyframes from bookmarks ----------------------------------------------------------------

HRESULT SceneAnimationUtils::CreateKeyframeFromBookmark(IUnknown* bookmark, IKxKeyframe** keyframe) {
  constexpr const char* kOperation = "CreateKeyframeFromBookmark";
  if (!keyframe) return Refuse(E_POINTER, kUtilsCalls, kOperation, "keyframe out-argument is null");
  return GuardCall([&] {
    // A null bookmark and an object of another kind both end as an empty source; only the message
    // tells them apart.
    const ComPtr<IBookmarkToKeyframe> source = com_query<IBookmarkToKeyframe>(bookmark);
    if (!source) {
      return Refuse(E_FAIL, kUtilsCalls, kOperation,
                    bookmark ? "object is not a bookmark" : "bookmark is null");
    }
    // made keeps its own reference until the lambda returns, while detach hands the queried one to
    // the caller, who must release it.
    ComPtr<IKeyframe> made;
    if (FAILED(source->CreateKeyframe(made.put())) || !made) return E_FAIL;
    *keyframe = made.query<IKxKeyframe>().detach();
    return *keyframe ? S_OK : E_FAIL;
  });
}

// ---- The scene graph's display flag --------------------------------------------------------

namespace {

// The document's scene graph as IHostSceneDisplay.
HRESULT SceneDisplayOf(IUnknown* document, const char* operation,
                       ComPtr<IHostSceneDisplay>& display) {
  if (!document) return Refuse(E_INVALIDARG, kUtilsCalls, operation, "document is null");
  const ComPtr<IHostDocument> hostDocument = com_query<IHostDocument>(document);
  if (!hostDocument) return Refuse(E_FAIL, kUtilsCalls, operation, "object is not a document");
  const ComPtr<IHostScene> scene = hostDocument.query<IHostScene>();
  if (!scene) return Refuse(E_FAIL, kUtilsCalls, operation, "document has no scene");
  ComPtr<IHostSceneGraph> sceneGraph;
  // The result is not tested here: a graph that was not delivered leaves display empty, which the
  // check below refuses.
  scene->GetSceneGraph(sceneGraph.put());
  display = com_query<IHostSceneDisplay>(sceneGraph.get());
  if (!display) return Refuse(E_FAIL, kUtilsCalls, operation, "scene graph has no display flag");
  return S_OK;
}

}  // namespace

// The scene graph's own result is not passed on.
HRESULT SceneAnimationUtils::GetSceneDisplayFlag(IUnknown* document, VARIANT_BOOL* flag) {
  constexpr const char* kOperation = "GetSceneDisplayFlag";
  if (!flag) return Refuse(E_POINTER, kUtilsCalls, kOperation, "flag out-argument is null");
  return GuardCall([&] {
    ComPtr<IHostSceneDisplay> display;
    const HRESULT hr = SceneDisplayOf(document, kOperation, display);
    if (FAILED(hr)) return hr;
    display->GetDisplayFlag(flag);
    return S_OK;
  });
}

HRESULT SceneAnimationUtils::SetSceneDisplayFlag(IUnknown* document, VARIANT_BOOL flag) {
  return GuardCall([&] {
    ComPtr<IHostSceneDisplay> display;
    const HRESULT hr = SceneDisplayOf(document, "SetSceneDisplayFlag", display);
    if (FAILED(hr)) return hr;
    display->SetDisplayFlag(flag);
    return S_OK;
  });
}

}  // namespace stratix
