/*
 * Shared helpers that turn what the host scene delivers into object lists, positions and VARIANT
 * results for the type classes. Objects are added to lists as their IUnknown and searched by COM
 * identity, so it does not matter through which interface a caller holds one. Viewers are reached
 * in two steps, SceneViewers for the list and then ViewerAt for an entry.
 */
#include "animation/types/animation_type_objects.h"

#include "obcore/obcore.h"
#include "stratix/interfaces/camera.h"

namespace stratix {

ComPtr<IObjectArray> NewObjectList() { return ObCreate<IObjectArray>(CLSID_ObjectArray); }

// objects must not be null and is written only on success, so callers null it beforehand.
HRESULT ListOfOne(IUnknown* object, IObjectArray** objects) {
  ComPtr<IObjectArray> list = NewObjectList();
  if (!list || FAILED(list->Add(com_query<IUnknown>(object).get()))) return E_FAIL;
  *objects = list.detach();
  return S_OK;
}

// Returns the first match and passes over entries that cannot be fetched. Null arguments and a
// failed count give -1, the same as absent.
LONG IndexOfObject(IObjectArray* list, IUnknown* object) {
  LONG count = 0;
  if (!list || !object || FAILED(list->GetCount(&count))) return -1;
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IUnknown> item;
    if (SUCCEEDED(list->GetItem(i, item.put())) && com_same_object(item.get(), object)) return i;
  }
  return -1;
}

// The VARIANT must be initialised, because VariantClear acts on its current type. It must not hold
// the only reference to object, since the old content is released before the new reference is
// taken.
void PutObject(VARIANT* variant, IUnknown* object) {
  VariantClear(variant);
  variant->vt = VT_UNKNOWN;
  variant->punkVal = object;
  if (object) object->AddRef();
}

HRESULT SceneViewers(IHostScene* scene, ComPtr<IObjectArray>& viewers) {
  ComPtr<IHostSceneViewers> sceneViewers = com_query<IHostSceneViewers>(scene);
  ComPtr<IHostViewerContainer> container;
  if (!sceneViewers || FAILED(sceneViewers->GetViewerContainer(container.put())) || !container ||
      FAILED(container->GetViewers(viewers.put())) || !viewers)
    return E_FAIL;
  return S_OK;
}

// viewer can be set even on failure, when the entry is a viewer without a camera, so callers must
// go by the HRESULT.
HRESULT ViewerAt(IObjectArray* viewers, LONG i, ComPtr<IHostViewer>& viewer,
                 ComPtr<ICamera>& camera) {
  ComPtr<IUnknown> item;
  if (FAILED(viewers->GetItem(i, item.put()))) return E_FAIL;
  viewer = item.query<IHostViewer>();
  if (!viewer || FAILED(viewer->GetCamera(camera.put())) || !camera) return E_FAIL;
  return S_OK;
}

HRESULT SceneLayers(IHostScene* scene, IObjectArray** layers) {
  ComPtr<IHostLayerEnum> walk;
  if (FAILED(scene->GetLayers(nullptr, VARIANT_TRUE, walk.put())) || !walk) return E_FAIL;
  ComPtr<IObjectArray> list = NewObjectList();
  if (!list) return E_FAIL;
  walk->Reset();
  for (;;) {
    ComPtr<IHostLayer> layer;
    // Any result but S_OK ends the walk, and the layers gathered so far form the list.
    if (walk->Next(layer.put()) != S_OK || !layer) break;
    if (FAILED(list->Add(com_query<IUnknown>(layer.get()).get()))) return E_FAIL;
  }
  *layers = list.detach();
  return S_OK;
}

}  // namespace stratix
