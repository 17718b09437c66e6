/*
 * Treats the scene as the one animatable object of its type, so there is no list to search.
 * GetObjects and GetObjectAt hand back the scene they are given, while index and name requests
 * only check that the object answers IHostScene. The property table and the keyframe class are
 * served by the base class from the constants here.
 */
#include "animation/types/animation_type_scene.h"

#include "animation/types/animation_type_objects.h"
#include "stratix/interfaces/classes.h"
#include "module/module.h"
#include "resources/string_ids.h"

namespace stratix {

namespace {

// Row positions are the property indices, so the five rows make 0 to 4 valid.
constexpr AnimationPropertyDescription kProperties[] = {
    {IDS_VERTICAL_EXAGGERATION, PropertyTypeDouble}, {IDS_SUN_AZIMUTH, PropertyTypeLong},
    {IDS_SUN_INCLINATION, PropertyTypeLong},         {IDS_SUN_CONTRAST, PropertyTypeLong},
    {IDS_BACKGROUND_COLOR, PropertyTypeColor},
};

constexpr AnimationTypeDescription kDescription = {
    u"AnimationTypeScene", &CLSID_AnimationTypeScene, IDS_SCENE,              kProperties,
    nullptr,               &CLSID_SceneKeyframe,      AnimationTypeCodeScene, &IID_IHostScene,
};

}  // namespace

AnimationTypeScene::AnimationTypeScene(IUnknown* outer)
    : AnimationType(outer, kDescription), sceneName_(LoadResourceString(IDS_THE_SCENE)) {}

HRESULT AnimationTypeScene::GetObjects(IHostScene* scene, IObjectArray** objects) {
  if (!objects) return E_POINTER;
  *objects = nullptr;
  if (!scene) return E_INVALIDARG;
  return ListOfOne(scene, objects);
}

// The index, not the HRESULT, tells the outcome: the camera and layer types pair S_FALSE with -1,
// but here it comes with the valid index 0. A caller that accepts only S_OK would take the scene
// as not found.
HRESULT AnimationTypeScene::GetObjectIndex(IHostScene* scene, VARIANT object, LONG* index) {
  if (!index) return E_POINTER;
  *index = -1;
  if (!scene || !ObjectOfType(object)) return E_INVALIDARG;
  *index = 0;
  return S_FALSE;
}

// On a null scene the VARIANT is left untouched, since PutObject runs only after both checks.
HRESULT AnimationTypeScene::GetObjectAt(IHostScene* scene, LONG, VARIANT* object) {
  if (!object) return E_POINTER;
  if (!scene) return E_INVALIDARG;
  PutObject(object, com_query<IUnknown>(scene).get());
  return S_OK;
}

// Each call makes a new BSTR from the text loaded at construction, and the caller frees it.
HRESULT AnimationTypeScene::GetObjectName(IHostScene* scene, VARIANT object, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  if (!scene || !ObjectOfType(object)) return E_INVALIDARG;
  *name = sceneName_.MakeBSTR();
  return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT AnimationTypeScene::ResetObject(IHostScene*, VARIANT) { return S_OK; }

}  // namespace stratix
