// The keyframe interfaces: a named snapshot, at one time stamp, of the animatable
// properties of one kind of object (property indices of its animation type).
#pragma once

#include "platform/com.h"
#include "platform/variant.h"
#include "stratix/host/geometry.h"
#include "stratix/host/scene.h"
#include "stratix/interfaces/animation_type.h"

// The value type of an animatable property.
enum AnimationPropertyType : LONG {
  PropertyTypeLong = 1,      // 32-bit signed integer
  PropertyTypeEnum = 2,      // 32-bit integer of a closed, named set
  PropertyTypeDouble = 3,    // double
  PropertyTypeBoolean = 4,   // VARIANT_BOOL
  PropertyTypePoint = 5,     // IGeoPoint (z-aware): x, y, z
  PropertyTypeEnvelope = 6,  // IGeoEnvelope: xmin, ymin, xmax, ymax
  PropertyTypeColor = 7,     // IHostColor: red, green, blue 0..255
};

// A keyframe seen by the 3D scene. The typed getter of value type k sits at position
// 6 + k, its setter at 13 + k; S_FALSE where the keyframe holds no value of that kind
// at that index. Object getters return new copies, object setters store copies.
PLATFORM_INTERFACE(IKeyframe, IUnknown, "A39CAF3E-BF92-4206-BFDA-648534CE4052") {
  virtual HRESULT GetName(BSTR* name) = 0;                                  // 1
  virtual HRESULT SetName(BSTR name) = 0;                                   // 2
  virtual HRESULT GetActiveProperties(ILongArray** indices) = 0;            // 3
  virtual HRESULT SetActiveProperties(ILongArray* indices) = 0;             // 4
  virtual HRESULT GetPropertyActive(LONG index, VARIANT_BOOL* active) = 0;  // 5
  virtual HRESULT SetPropertyActive(LONG index, VARIANT_BOOL active) = 0;   // 6
  virtual HRESULT GetLongValue(LONG index, LONG* value) = 0;                // 7
  virtual HRESULT GetEnumValue(LONG index, LONG* value) = 0;                // 8
  virtual HRESULT GetDoubleValue(LONG index, double* value) = 0;            // 9
  virtual HRESULT GetBooleanValue(LONG index, VARIANT_BOOL* value) = 0;     // 10
  virtual HRESULT GetPointValue(LONG index, IGeoPoint** value) = 0;         // 11
  virtual HRESULT GetEnvelopeValue(LONG index, IGeoEnvelope** value) = 0;   // 12
  virtual HRESULT GetColorValue(LONG index, IHostColor** value) = 0;        // 13
  virtual HRESULT SetLongValue(LONG index, LONG value) = 0;                 // 14
  virtual HRESULT SetEnumValue(LONG index, LONG value) = 0;                 // 15
  virtual HRESULT SetDoubleValue(LONG index, double value) = 0;             // 16
  virtual HRESULT SetBooleanValue(LONG index, VARIANT_BOOL value) = 0;      // 17
  virtual HRESULT SetPointValue(LONG index, IGeoPoint* value) = 0;          // 18
  virtual HRESULT SetEnvelopeValue(LONG index, IGeoEnvelope* value) = 0;    // 19
  virtual HRESULT SetColorValue(LONG index, IHostColor* value) = 0;         // 20
  virtual HRESULT SetTimeStamp(double time) = 0;                            // 21
  virtual HRESULT GetTimeStamp(double* time) = 0;                           // 22
  virtual HRESULT GetAnimationType(IAnimationType** type) = 0;              // 23
  // object: VT_UNKNOWN holding the animated object.
  virtual HRESULT ApplyToObject(IHostScene* scene, VARIANT object) = 0;      // 24
  virtual HRESULT CaptureFromObject(IHostScene* scene, VARIANT object) = 0;  // 25
  // Writes one property at time, between this keyframe and next; before and after are
  // the neighbours of the segment (null: this keyframe and next). S_FALSE when time lies
  // outside [this time stamp, next's time stamp].
  virtual HRESULT Interpolate(IHostScene* scene, VARIANT object, LONG property, double time,
                              IKeyframe* next, IKeyframe* before, IKeyframe* after) = 0;  // 26
  // TRUE once the keyframe has changed object state that needs RefreshObject.
  virtual HRESULT GetObjectChanged(VARIANT_BOOL* changed) = 0;  // 27
  // Completes a frame after its interpolated values have been written.
  virtual HRESULT RefreshObject(IHostScene* scene, VARIANT object) = 0;  // 28
};

// The container-neutral face of a keyframe: containers are any object, queried for
// IHostScene; other keyframes are any object, queried for IKeyframe.
PLATFORM_INTERFACE(IKxKeyframe, IUnknown, "601BCC95-D869-4841-AE64-61B2486CEDAC") {
  virtual HRESULT GetName(BSTR* name) = 0;                                  // 1
  virtual HRESULT SetName(BSTR name) = 0;                                   // 2
  virtual HRESULT GetActiveProperties(ILongArray** indices) = 0;            // 3
  virtual HRESULT SetActiveProperties(ILongArray* indices) = 0;             // 4
  virtual HRESULT GetPropertyActive(LONG index, VARIANT_BOOL* active) = 0;  // 5
  virtual HRESULT SetPropertyActive(LONG index, VARIANT_BOOL active) = 0;   // 6
  // Any property as a VARIANT; value must be empty on entry (it is not cleared).
  virtual HRESULT GetPropertyValue(LONG index, VARIANT* value) = 0;            // 7
  virtual HRESULT SetPropertyValue(LONG index, VARIANT value) = 0;             // 8
  virtual HRESULT SetTimeStamp(double time) = 0;                               // 9
  virtual HRESULT GetTimeStamp(double* time) = 0;                              // 10
  virtual HRESULT GetAnimationType(IKxAnimationType** type) = 0;               // 11
  virtual HRESULT ApplyToObject(IUnknown* container, VARIANT object) = 0;      // 12
  virtual HRESULT CaptureFromObject(IUnknown* container, VARIANT object) = 0;  // 13
  // track: the calling generic track (not used).
  virtual HRESULT Interpolate(IUnknown* track, IUnknown* container, VARIANT object, LONG property,
                              double time, IUnknown* next, IUnknown* before,
                              IUnknown* after) = 0;                        // 14
  virtual HRESULT GetObjectChanged(VARIANT_BOOL* changed) = 0;             // 15
  virtual HRESULT RefreshObject(IUnknown* container, VARIANT object) = 0;  // 16
};

// A keyframe's values as display text, one component (IKxAnimationTypeUI) at a time.
PLATFORM_INTERFACE(IKxKeyframeUI, IUnknown, "5CA798CA-BFB9-4B5B-A763-2DC97A9AAD50") {
  virtual HRESULT GetPropertyValueText(LONG index, LONG component, BSTR* text) = 0;
  // Unparsable text stores zero.
  virtual HRESULT SetPropertyValueText(LONG index, LONG component, BSTR text) = 0;
};

// How far a camera view moves between two camera keyframes.
PLATFORM_INTERFACE(IKxKeyframeViewPriv, IUnknown, "51BC718E-3954-4DAF-AC25-6D36E122DFE5") {
  // camera: answers ICamera and is left in otherKeyframe's view; unused is not read.
  virtual HRESULT GetViewChangeDistance(IUnknown* camera, IUnknown* otherKeyframe, IUnknown* unused,
                                        double* distance) = 0;
};
