// What the animation types do with the host's objects: object lists, identity searches,
// VARIANT results and the scene's viewers.
#pragma once

#include "platform/variant.h"
#include "stratix/host/geometry.h"
#include "stratix/host/scene.h"

namespace stratix {

// A new framework ObjectArray; empty when it cannot be made.
ComPtr<IObjectArray> NewObjectList();
// A new list holding one object.
HRESULT ListOfOne(IUnknown* object, IObjectArray** objects);
// The position of the object (compared by IUnknown identity) in the list; -1 when absent.
LONG IndexOfObject(IObjectArray* list, IUnknown* object);

// Clears the VARIANT and makes it VT_UNKNOWN holding object (a new reference; may be null).
void PutObject(VARIANT* variant, IUnknown* object);

// The scene's list of viewers (IHostSceneViewers, its container, GetViewers); E_FAIL when
// the scene does not deliver it.
HRESULT SceneViewers(IHostScene* scene, ComPtr<IObjectArray>& viewers);
// Entry i of a viewer list as a viewer and its camera; E_FAIL when the entry is no viewer
// or has no camera.
HRESULT ViewerAt(IObjectArray* viewers, LONG i, ComPtr<IHostViewer>& viewer,
                 ComPtr<ICamera>& camera);

// The scene's layers (GetLayers, every layer, nested ones included) in enumeration order,
// as a new list. E_FAIL when the scene does not deliver them.
HRESULT SceneLayers(IHostScene* scene, IObjectArray** layers);

}  // namespace stratix
