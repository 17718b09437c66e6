// The animation types: what can be animated in a scene (cameras, layers, the scene),
// how those objects are named, and each property's caption and value type. Property
// indices are those of the type's table; objects pass as VT_UNKNOWN VARIANTs and are
// compared by IUnknown identity. Value types: AnimationPropertyType (keyframe.h). The
// types are per-thread singletons.
//
// The tables (index caption: value type, unit):
//   AnimationTypeCamera (objects answer ICamera; keyframe Bookmark3D): 0 Projection Type:
//     enum 1 Perspective, 2 Ortho; 1 Target: point; 2 Azimuth, 3 Inclination, 4 Roll:
//     double, degrees; 5 Distance: double, world units; 6 View Angle: double, degrees;
//     7 Ortho Extent: envelope. Heights and the inclination without the scene's vertical
//     exaggeration (bookmark.h).
//   AnimationTypeLayer (IHostLayer; LayerKeyframe): 0 Visibility: Boolean; 1 Transparency:
//     long, percent (0 opaque, 100 invisible; not range-checked); 2 Translation: point;
//     3 Scale: point of factors; 4 Rotation: point, degrees about x, y and z; 5 Center
//     offset: point (the rotation's centre).
//   AnimationTypeScene (IHostScene; SceneKeyframe): 0 Vertical Exaggeration: double;
//     1 Sun Azimuth, 2 Sun Inclination: long, whole degrees (truncated); 3 Sun Contrast:
//     long; 4 Background Color: colour.
//
// Results. The index operations answer E_INVALIDARG outside 0 .. count - 1, the object
// operations E_INVALIDARG for a null scene or an object the type does not animate, E_FAIL
// when the host does not deliver what is needed (a list, a viewer's camera); E_POINTER
// for a null out-argument.
#pragma once

#include "platform/com.h"
#include "platform/variant.h"
#include "stratix/host/geometry.h"
#include "stratix/host/scene.h"

// A kind of animatable object, for a given scene.
PLATFORM_INTERFACE(IAnimationType, IUnknown, "5AD3BE65-0A7B-4F43-A24D-A92E7B290FDF") {
  // "Camera", "Layer" or "Scene".
  virtual HRESULT GetName(BSTR* name) = 0;                                     // 1
  // A new UidObject holding the type's CLSID (the keyframe class's); E_FAIL when it
  // cannot be made.
  virtual HRESULT GetClassId(IUidObject** id) = 0;                             // 2
  virtual HRESULT GetKeyframeClassId(IUidObject** id) = 0;                     // 3
  // TRUE when the VT_UNKNOWN object answers the type's interface (a null one does not);
  // *applies is FALSE first. Another VARIANT type: E_INVALIDARG.
  virtual HRESULT AppliesToObject(VARIANT object, VARIANT_BOOL* applies) = 0;  // 4
  // 8 camera, 6 layer, 5 scene.
  virtual HRESULT GetPropertyCount(LONG* count) = 0;                           // 5
  // An AnimationPropertyType value.
  virtual HRESULT GetPropertyType(LONG index, LONG* type) = 0;                 // 6
  virtual HRESULT GetPropertyName(LONG index, BSTR* caption) = 0;              // 7
  // TRUE only for the camera's projection type.
  virtual HRESULT IsPropertyEnumerated(LONG index, VARIANT_BOOL* enumerated) = 0;  // 8
  // The enumeration operations: E_INVALIDARG, checked before the out-argument, for any
  // index but the enumerated one. A value outside minimum .. maximum has an empty name.
  virtual HRESULT GetEnumValueName(LONG index, LONG value, BSTR* text) = 0;        // 9
  virtual HRESULT GetEnumMinimum(LONG index, LONG* minimum) = 0;                   // 10
  virtual HRESULT GetEnumMaximum(LONG index, LONG* maximum) = 0;                   // 11
  // A new list of the scene's objects of this type: every viewer's camera in viewer order
  // (0 the main viewer), every layer with nested ones after their parent, or the scene.
  virtual HRESULT GetObjects(IHostScene* scene, IObjectArray** objects) = 0;           // 12
  // The object's position in GetObjects (-1 first); S_FALSE and -1 when no entry is it.
  // The scene type answers 0 and S_FALSE for the scene.
  virtual HRESULT GetObjectIndex(IHostScene* scene, VARIANT object, LONG* index) = 0;  // 13
  // The entry as a VT_UNKNOWN VARIANT, cleared first (a new reference). Out of range: a
  // null object and S_FALSE (cameras) or E_INVALIDARG (layers); the scene type gives the
  // scene for any index.
  virtual HRESULT GetObjectAt(IHostScene* scene, LONG index, VARIANT* object) = 0;     // 14
  // Cameras: "Camera of " and "Main Viewer" for viewer 0, else the viewer's caption;
  // E_FAIL when no viewer shows it. Layers: the layer's name. The scene: "The Scene".
  virtual HRESULT GetObjectName(IHostScene* scene, VARIANT object, BSTR* name) = 0;    // 15
  // Returns the object to its unanimated state: a layer's transform node is disabled and
  // reset to the identity (one is put under the layer's node when there is none; a layer
  // without a transformable node: nothing). Cameras and the scene: nothing, S_OK whatever
  // the arguments.
  virtual HRESULT ResetObject(IHostScene* scene, VARIANT object) = 0;  // 16
};

// Animation type codes (IKxAnimationType::GetTypeCode).
inline constexpr LONG AnimationTypeCodeScene = 0;
inline constexpr LONG AnimationTypeCodeCamera = 1;
inline constexpr LONG AnimationTypeCodeLayer = 2;

// The container-neutral face of an animation type: containers are any object, queried
// for IHostScene (one without it counts as a null scene); each operation answers as
// IAnimationType's of the same name. GetPropertyName and GetPropertyType sit in the
// opposite order to IAnimationType's.
PLATFORM_INTERFACE(IKxAnimationType, IUnknown, "CA1311B3-BD93-4BCD-BF75-0BAA3143D51B") {
  virtual HRESULT GetName(BSTR* name) = 0;                                               // 1
  // AnimationTypeCodeScene, ...Camera or ...Layer. E_POINTER.
  virtual HRESULT GetTypeCode(LONG* code) = 0;                                           // 2
  virtual HRESULT GetClassId(IUidObject** id) = 0;                                       // 3
  virtual HRESULT GetKeyframeClassId(IUidObject** id) = 0;                               // 4
  virtual HRESULT AppliesToObject(VARIANT object, VARIANT_BOOL* applies) = 0;            // 5
  virtual HRESULT GetPropertyCount(LONG* count) = 0;                                     // 6
  virtual HRESULT GetPropertyName(LONG index, BSTR* caption) = 0;                        // 7
  virtual HRESULT GetPropertyType(LONG index, LONG* type) = 0;                           // 8
  virtual HRESULT GetObjects(IUnknown* container, IObjectArray** objects) = 0;           // 9
  virtual HRESULT GetObjectIndex(IUnknown* container, VARIANT object, LONG* index) = 0;  // 10
  virtual HRESULT GetObjectAt(IUnknown* container, LONG index, VARIANT* object) = 0;     // 11
  virtual HRESULT GetObjectName(IUnknown* container, VARIANT object, BSTR* name) = 0;    // 12
  virtual HRESULT ResetObject(IUnknown* container, VARIANT object) = 0;                  // 13
  // Accepts its arguments and does nothing.
  virtual HRESULT NoOperation(IUnknown* container, VARIANT object) = 0;  // 14
};

// What a generic property editor needs: components of a value, their captions, and
// the closed list of texts a value may take. Components: point X, Y, Z; envelope Min X,
// Min Y, Max X, Max Y; colour Red, Green, Blue (0..255); one for the other types.
PLATFORM_INTERFACE(IKxAnimationTypeUI, IUnknown, "34D954DC-B272-42C1-97D5-98419C278535") {
  // 3 for point and colour, 4 for envelope, 1 otherwise; *count is 1 before the index
  // is checked.
  virtual HRESULT GetPropertyComponentCount(LONG index, LONG* count) = 0;
  // The caption, with ":" and the component's name for point, envelope and colour
  // ("Target:X"). Any component index other than the named ones selects the last.
  virtual HRESULT GetPropertyComponentCaption(LONG index, LONG component, BSTR* caption) = 0;
  // A new list of the value names (enumerated: minimum to maximum; Boolean: "Yes", "No");
  // S_OK and null when the values are not a closed list; E_FAIL when the list cannot be
  // made. component is not used.
  virtual HRESULT GetPropertyValueChoices(LONG index, LONG component, IStringArray** choices) = 0;
};
