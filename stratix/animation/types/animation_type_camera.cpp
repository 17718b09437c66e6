/*
 * Presents the cameras shown in a scene's viewers as animatable objects and translates between a
 * camera, its position in the viewer list and its display name. The viewer list is fetched from
 * the scene anew for each lookup and never cached, so an index holds only while the scene's
 * viewers stay the same. Finding an index and building a name both go through FindViewer, which
 * compares cameras by COM identity. The base class answers the property and enumeration questions
 * from the constant tables here.
 */
#include "animation/types/animation_type_camera.h"

#include "animation/types/animation_type_objects.h"
#include "module/call_guard.h"
#include "stratix/interfaces/camera.h"
#include "stratix/interfaces/classes.h"
#include "module/module.h"
#include "resources/string_ids.h"

namespace stratix {

namespace {

// A row's position is the property index that callers use, and kProjection refers to the first row
// by its index 0, so moving rows changes both.
constexpr AnimationPropertyDescription kProperties[] = {
    {IDS_PROJECTION_TYPE, PropertyTypeEnum},  {IDS_TARGET, PropertyTypePoint},
    {IDS_AZIMUTH, PropertyTypeDouble},        {IDS_INCLINATION, PropertyTypeDouble},
    {IDS_ROLL, PropertyTypeDouble},           {IDS_DISTANCE, PropertyTypeDouble},
    {IDS_VIEW_ANGLE, PropertyTypeDouble},     {IDS_ORTHO_EXTENT, PropertyTypeEnvelope},
};

// Projection type: 1 perspective, 2 orthographic.
constexpr UINT kProjectionNames[] = {IDS_PERSPECTIVE, IDS_ORTHO};
// The names must follow the numeric values without gaps: the first belongs to the minimum, the
// second to the minimum plus one.
constexpr AnimationEnumDescription kProjection = {0, CameraProjectionPerspective, kProjectionNames};

// Initialised by position, in the field order of AnimationTypeDescription. The last entry makes
// ObjectOfType accept only objects that answer ICamera.
constexpr AnimationTypeDescription kDescription = {
    u"AnimationTypeCamera", &CLSID_AnimationTypeCamera, IDS_CAMERA,     kProperties,
    &kProjection,           &CLSID_Bookmark3D,         AnimationTypeCodeCamera, &IID_ICamera,
};

}  // namespace

AnimationTypeCamera::AnimationTypeCamera(IUnknown* outer)
    : AnimationType(outer, kDescription),
      cameraOf_(LoadResourceString(IDS_CAMERA_OF)),
      mainViewer_(LoadResourceString(IDS_MAIN_VIEWER)) {}

HRESULT AnimationTypeCamera::GetObjects(IHostScene* scene, IObjectArray** objects) {
  if (!objects) return E_POINTER;
  *objects = nullptr;
  if (!scene) return E_INVALIDARG;
  ComPtr<IObjectArray> viewers;
  ComPtr<IObjectArray> cameras = NewObjectList();
  LONG count = 0;
  // The order matters: viewers may be dereferenced for its count only after SceneViewers has
  // succeeded.
  if (FAILED(SceneViewers(scene, viewers)) || !cameras || FAILED(viewers->GetCount(&count)))
    return E_FAIL;
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IHostViewer> viewer;
    ComPtr<ICamera> camera;
    // One viewer without a camera fails the whole call. Leaving it out would shift later cameras,
    // and list positions would no longer match viewer positions. The output stays null because the
    // list is handed over only at the end.
    if (FAILED(ViewerAt(viewers.get(), i, viewer, camera)) ||
        FAILED(cameras->Add(com_query<IUnknown>(camera.get()).get())))
      return E_FAIL;
  }
  *objects = cameras.detach();
  return S_OK;
}

// The first match wins if several viewers show the same camera. E_FAIL means the viewer list
// itself could not be read.
HRESULT AnimationTypeCamera::FindViewer(IHostScene* scene, IUnknown* camera, LONG& index,
                                        ComPtr<IHostViewer>& viewer) {
  index = -1;
  ComPtr<IObjectArray> viewers;
  LONG count = 0;
  if (FAILED(SceneViewers(scene, viewers)) || FAILED(viewers->GetCount(&count))) return E_FAIL;
  for (LONG i = 0; i < count; ++i) {
    ComPtr<ICamera> shown;
    // Unlike GetObjects, the search passes over an entry that has no viewer or camera; the index
    // still counts it.
    if (SUCCEEDED(ViewerAt(viewers.get(), i, viewer, shown)) &&
        com_same_object(shown.get(), camera)) {
      index = i;
      return S_OK;
    }
  }
  // ViewerAt has been filling viewer during the search, so the last one examined is dropped to
  // keep S_FALSE from coming with an unrelated viewer.
  viewer = nullptr;
  return S_FALSE;
}

// A bad object or scene is reported before a null index pointer, hence the guarded write of -1
// first.
HRESULT AnimationTypeCamera::GetObjectIndex(IHostScene* scene, VARIANT object, LONG* index) {
  if (index) *index = -1;
  ComPtr<IUnknown> camera = ObjectOfType(object);
  if (!camera || !scene) return E_INVALIDARG;
  if (!index) return E_POINTER;
  ComPtr<IHostViewer> viewer;
  return FindViewer(scene, camera.get(), *index, viewer);
}

HRESULT AnimationTypeCamera::GetObjectAt(IHostScene* scene, LONG index, VARIANT* object) {
  if (!scene) return E_INVALIDARG;
  if (!object) return E_POINTER;
  PutObject(object, nullptr);
  ComPtr<IObjectArray> viewers;
  LONG count = 0;
  if (FAILED(SceneViewers(scene, viewers)) || FAILED(viewers->GetCount(&count))) return E_FAIL;
  // Out of range is S_FALSE here, with the VARIANT already holding a null VT_UNKNOWN.
  if (index < 0 || index >= count) return S_FALSE;
  ComPtr<IHostViewer> viewer;
  ComPtr<ICamera> camera;
  if (FAILED(ViewerAt(viewers.get(), index, viewer, camera))) return E_FAIL;
  PutObject(object, com_query<IUnknown>(camera.get()).get());
  return S_OK;
}

HRESULT AnimationTypeCamera::GetObjectName(IHostScene* scene, VARIANT object, BSTR* name) {
  if (name) *name = nullptr;
  ComPtr<IUnknown> camera = ObjectOfType(object);
  if (!camera || !scene) return E_INVALIDARG;
  if (!name) return E_POINTER;
  LONG index = -1;
  ComPtr<IHostViewer> viewer;
  // Compared with S_OK because S_FALSE, camera not found, is a success code and would pass a
  // FAILED test with no viewer to ask.
  if (FindViewer(scene, camera.get(), index, viewer) != S_OK) return E_FAIL;
  return GuardCall([&]() -> HRESULT {
    String text = cameraOf_;
    if (index == 0) {
      text += mainViewer_;
    } else {
      BString caption;
      const HRESULT hr = viewer->GetCaption(&caption);
      if (FAILED(hr)) return hr;
      text += caption.get();
    }
    *name = text.MakeBSTR();
    return *name ? S_OK : E_OUTOFMEMORY;
  });
}

HRESULT AnimationTypeCamera::ResetObject(IHostScene*, VARIANT) { return S_OK; }

}  // namespace stratix
