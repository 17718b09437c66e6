/*
 * Presents the layers of a scene as animatable objects and takes a layer's animated transform
 * back. Index lookups in both directions build the layer list again through GetObjects, so an
 * index is a position in the current enumeration and can change when layers are added or removed.
 * Naming and resetting do not use that list: the name comes from the layer itself, and the reset
 * works on the layer's transform node in the scene graph. The base class serves the property
 * questions from the tables here.
 */
#include "animation/types/animation_type_layer.h"

#include "animation/types/animation_type_objects.h"
#include "animation/types/transform_node.h"
#include "stratix/interfaces/classes.h"
#include "resources/string_ids.h"

namespace stratix {

namespace {

// Row positions are the property indices. LayerKeyframe's kPropertyTypes holds the same six value
// types in the same order (Boolean, Long, then four Points), so the two tables have to change
// together.
constexpr AnimationPropertyDescription kProperties[] = {
    {IDS_VISIBILITY, PropertyTypeBoolean}, {IDS_TRANSPARENCY, PropertyTypeLong},
    {IDS_TRANSLATION, PropertyTypePoint},  {IDS_SCALE, PropertyTypePoint},
    {IDS_ROTATION, PropertyTypePoint},     {IDS_CENTER_OFFSET, PropertyTypePoint},
};

// The null enumeration makes IsEnumerated false for every index, so the enumeration getters return
// E_INVALIDARG for this type.
constexpr AnimationTypeDescription kDescription = {
    u"AnimationTypeLayer", &CLSID_AnimationTypeLayer, IDS_LAYER,              kProperties,
    nullptr,               &CLSID_LayerKeyframe,      AnimationTypeCodeLayer, &IID_IHostLayer,
};

}  // namespace

AnimationTypeLayer::AnimationTypeLayer(IUnknown* outer) : AnimationType(outer, kDescription) {}

HRESULT AnimationTypeLayer::GetObjects(IHostScene* scene, IObjectArray** objects) {
  if (!objects) return E_POINTER;
  *objects = nullptr;
  if (!scene) return E_INVALIDARG;
  // SceneLayers writes its output only on success, so the null set above survives a failure.
  return SceneLayers(scene, objects);
}

HRESULT AnimationTypeLayer::GetObjectIndex(IHostScene* scene, VARIANT object, LONG* index) {
  if (index) *index = -1;
  ComPtr<IUnknown> layer = ObjectOfType(object);
  if (!scene || !layer) return E_INVALIDARG;
  if (!index) return E_POINTER;
  ComPtr<IObjectArray> layers;
  if (FAILED(GetObjects(scene, layers.put()))) return E_FAIL;
  if (!layers) return S_FALSE;
  *index = IndexOfObject(layers.get(), layer.get());
  // IndexOfObject gives -1 for a layer that is not in this scene, which becomes S_FALSE rather
  // than an error.
  return *index < 0 ? S_FALSE : S_OK;
}

HRESULT AnimationTypeLayer::GetObjectAt(IHostScene* scene, LONG index, VARIANT* object) {
  if (!scene) return E_INVALIDARG;
  if (!object) return E_POINTER;
  PutObject(object, nullptr);
  ComPtr<IObjectArray> layers;
  if (FAILED(GetObjects(scene, layers.put()))) return E_FAIL;
  if (!layers) return S_FALSE;
  LONG count = 0;
  layers->GetCount(&count);
  // Out of range is an error here, whereas the camera type answers S_FALSE. The VARIANT already
  // holds a null object by then.
  if (index < 0 || index >= count) return E_INVALIDARG;
  ComPtr<IUnknown> layer;
  if (FAILED(layers->GetItem(index, layer.put()))) return E_FAIL;
  PutObject(object, layer.get());
  return S_OK;
}

HRESULT AnimationTypeLayer::GetObjectName(IHostScene* scene, VARIANT object, BSTR* name) {
  if (name) *name = nullptr;
  // ObjectOfType returns the plain IUnknown, so the layer interface is queried again to call
  // GetName. An empty result stays empty and is caught by the next test.
  ComPtr<IHostLayer> layer = ObjectOfType(object).query<IHostLayer>();
  if (!scene || !layer) return E_INVALIDARG;
  if (!name) return E_POINTER;
  return layer->GetName(name);
}

HRESULT AnimationTypeLayer::ResetObject(IHostScene* scene, VARIANT object) {
  ComPtr<IUnknown> layer = ObjectOfType(object);
  if (!scene || !layer) return E_INVALIDARG;
  ComPtr<IHostSceneGraph> sceneGraph;
  if (FAILED(scene->GetSceneGraph(sceneGraph.put())) || !sceneGraph) return E_FAIL;
  ComPtr<ISceneGraphNodes> nodes = sceneGraph.query<ISceneGraphNodes>();
  if (!nodes) return E_FAIL;

  LayerTransformNode transform;
  const HRESULT hr = FindOrInsertTransformNode(nodes.get(), layer.get(), transform);
  if (hr != S_OK) return SUCCEEDED(hr) ? S_OK : hr;  // no transformable node: nothing to reset
  // Only a transform node that was there before this call is disabled, redrawn and reset; one the
  // call had to insert is left as it is.
  if (transform.existed) {
    // Drawn without the animated transform until the reset below is refreshed.
    transform.node->SetEnabled(VARIANT_FALSE);
    // A node without ISceneNode just skips the redraw and is still reset.
    if (ComPtr<ISceneNode> node = transform.node.query<ISceneNode>()) nodes->RefreshNode(node.get());
    transform.node->Reset(VARIANT_TRUE, VARIANT_TRUE, 0, 0, 0);
  }
  return S_OK;
}

}  // namespace stratix
