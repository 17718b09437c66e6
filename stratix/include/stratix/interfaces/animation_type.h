// The animation types: what can be animated in a scene (cameras, layers, the scene),
// how those objects are named, and each property's caption and value type. Property
// indices are those of the type's table; objects pass as VT_UNKNOWN VARIANTs and are
// compared by IUnknown identity. Value types: AnimationPropertyType (keyframe.h).
#pragma once

#include "platform/com.h"
#include "platform/variant.h"
#include "stratix/host/geometry.h"
#include "stratix/host/scene.h"

// A kind of animatable object, for a given scene.
PLATFORM_INTERFACE(IAnimationType, IUnknown, "5AD3BE65-0A7B-4F43-A24D-A92E7B290FDF") {
  virtual HRESULT GetName(BSTR* name) = 0;                                     // 1
  virtual HRESULT GetClassId(IUidObject** id) = 0;                             // 2 the type's CLSID
  virtual HRESULT GetKeyframeClassId(IUidObject** id) = 0;                     // 3
  virtual HRESULT AppliesToObject(VARIANT object, VARIANT_BOOL* applies) = 0;  // 4
  virtual HRESULT GetPropertyCount(LONG* count) = 0;                           // 5
  virtual HRESULT GetPropertyType(LONG index, LONG* type) = 0;                 // 6
  virtual HRESULT GetPropertyName(LONG index, BSTR* caption) = 0;              // 7
  virtual HRESULT IsPropertyEnumerated(LONG index, VARIANT_BOOL* enumerated) = 0;  // 8
  virtual HRESULT GetEnumValueName(LONG index, LONG value, BSTR* text) = 0;        // 9
  virtual HRESULT GetEnumMinimum(LONG index, LONG* minimum) = 0;                   // 10
  virtual HRESULT GetEnumMaximum(LONG index, LONG* maximum) = 0;                   // 11
  // A new list of the scene's objects of this type.
  virtual HRESULT GetObjects(IHostScene* scene, IObjectArray** objects) = 0;           // 12
  virtual HRESULT GetObjectIndex(IHostScene* scene, VARIANT object, LONG* index) = 0;  // 13
  virtual HRESULT GetObjectAt(IHostScene* scene, LONG index, VARIANT* object) = 0;     // 14
  virtual HRESULT GetObjectName(IHostScene* scene, VARIANT object, BSTR* name) = 0;    // 15
  // Returns the object to its unanimated state (a layer's transform).
  virtual HRESULT ResetObject(IHostScene* scene, VARIANT object) = 0;  // 16
};

// Animation type codes (IKxAnimationType::GetTypeCode).
inline constexpr LONG AnimationTypeCodeScene = 0;
inline constexpr LONG AnimationTypeCodeCamera = 1;
inline constexpr LONG AnimationTypeCodeLayer = 2;

// The container-neutral face of an animation type: containers are any object, queried
// for IHostScene. GetPropertyName and GetPropertyType sit in the opposite order to
// IAnimationType's.
PLATFORM_INTERFACE(IKxAnimationType, IUnknown, "CA1311B3-BD93-4BCD-BF75-0BAA3143D51B") {
  virtual HRESULT GetName(BSTR* name) = 0;                                               // 1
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
// the closed list of texts a value may take.
PLATFORM_INTERFACE(IKxAnimationTypeUI, IUnknown, "34D954DC-B272-42C1-97D5-98419C278535") {
  virtual HRESULT GetPropertyComponentCount(LONG index, LONG* count) = 0;
  // Any component other than the named ones selects the last one.
  virtual HRESULT GetPropertyComponentCaption(LONG index, LONG component, BSTR* caption) = 0;
  // S_OK and null when the values are not a closed list; component is not used.
  virtual HRESULT GetPropertyValueChoices(LONG index, LONG component, IStringArray** choices) = 0;
};
