// The keyframe interfaces: a named snapshot, at one time stamp, of the animatable
// properties of one kind of object (property indices, value types and units: the tables of
// animation_type.h). Implemented by Bookmark3D (cameras, bookmark.h), LayerKeyframe and
// SceneKeyframe. A new keyframe has every property active, time stamp 0 and an empty name.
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
// at that index (outside the table included). Object getters return new copies, object
// setters store copies; values are stored as given, not range-checked. E_POINTER for a
// null out-argument. The object operations take the object as a VT_UNKNOWN VARIANT and
// its scene (not read by the camera keyframe): another VARIANT type, an object of another
// kind or a null scene where one is read: E_INVALIDARG; a scene without a scene graph:
// E_FAIL.
PLATFORM_INTERFACE(IKeyframe, IUnknown, "A39CAF3E-BF92-4206-BFDA-648534CE4052") {
  // A new copy; a null name sets the empty one.
  virtual HRESULT GetName(BSTR* name) = 0;                                  // 1
  virtual HRESULT SetName(BSTR name) = 0;                                   // 2
  // A new LongArray of the active indices, ascending; E_FAIL when it cannot be made.
  virtual HRESULT GetActiveProperties(ILongArray** indices) = 0;            // 3
  // Every flag FALSE, then each listed index TRUE. An index outside the table (or an
  // element that cannot be read): E_FAIL, the flags set before it staying set. Null:
  // E_INVALIDARG, nothing changed. The camera keyframe then clears the flags its
  // projection does not use.
  virtual HRESULT SetActiveProperties(ILongArray* indices) = 0;             // 4
  // Index outside the table: E_FAIL (before the out-argument is looked at). The flag is
  // stored as given; any non-zero value counts as active.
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
  // The object setters: a null object gives E_INVALIDARG where the index holds that type
  // (the camera keyframe at any index, the layer keyframe for a colour at any index).
  virtual HRESULT SetPointValue(LONG index, IGeoPoint* value) = 0;          // 18
  virtual HRESULT SetEnvelopeValue(LONG index, IGeoEnvelope* value) = 0;    // 19
  virtual HRESULT SetColorValue(LONG index, IHostColor* value) = 0;         // 20
  // In the animation's time unit; any value is stored as given.
  virtual HRESULT SetTimeStamp(double time) = 0;                            // 21
  virtual HRESULT GetTimeStamp(double* time) = 0;                           // 22
  // The calling thread's singleton of the keyframe's animation type; E_FAIL when it
  // cannot be had, E_OUTOFMEMORY when memory ran out.
  virtual HRESULT GetAnimationType(IAnimationType** type) = 0;              // 23
  // Writes every active property into the object.
  virtual HRESULT ApplyToObject(IHostScene* scene, VARIANT object) = 0;      // 24
  // Reads the object's values into the keyframe; a value the host cannot report keeps the
  // one held (the layer keyframe reads visibility and transparency only).
  virtual HRESULT CaptureFromObject(IHostScene* scene, VARIANT object) = 0;  // 25
  // Writes one property at time, between this keyframe and next; before and after are
  // the neighbours of the segment (null: this keyframe and next). S_FALSE when time lies
  // outside [this time stamp, next's time stamp]; S_OK, nothing written, for a property
  // inactive here or in next. Property outside the table, or next, before or after not a
  // keyframe of this class: E_INVALIDARG; an undefined camera: S_FALSE. The properties
  // never interpolated (camera projection type, layer visibility) are written from this
  // keyframe, next unread.
  virtual HRESULT Interpolate(IHostScene* scene, VARIANT object, LONG property, double time,
                              IKeyframe* next, IKeyframe* before, IKeyframe* after) = 0;  // 26
  // TRUE once the keyframe has changed object state that needs RefreshObject: the layer
  // keyframe from its first interpolated point property on (never cleared); the others
  // always FALSE.
  virtual HRESULT GetObjectChanged(VARIANT_BOOL* changed) = 0;  // 27
  // Completes a frame after its interpolated values have been written: the camera's
  // UpdateUpDirection, the layer's transform node refreshed (E_FAIL without one), the
  // scene keyframe's sun vector of the frame dropped.
  virtual HRESULT RefreshObject(IHostScene* scene, VARIANT object) = 0;  // 28
};

// The container-neutral face of a keyframe: containers are any object, queried for
// IHostScene (E_INVALIDARG without it); other keyframes are any object, queried for
// IKeyframe (one without it counts as null). Each operation answers as IKeyframe's of the
// same name.
PLATFORM_INTERFACE(IKxKeyframe, IUnknown, "601BCC95-D869-4841-AE64-61B2486CEDAC") {
  virtual HRESULT GetName(BSTR* name) = 0;                                  // 1
  virtual HRESULT SetName(BSTR name) = 0;                                   // 2
  virtual HRESULT GetActiveProperties(ILongArray** indices) = 0;            // 3
  virtual HRESULT SetActiveProperties(ILongArray* indices) = 0;             // 4
  virtual HRESULT GetPropertyActive(LONG index, VARIANT_BOOL* active) = 0;  // 5
  virtual HRESULT SetPropertyActive(LONG index, VARIANT_BOOL active) = 0;   // 6
  // Any property as a VARIANT: VT_I4 (long, enum), VT_R8, VT_BOOL, or VT_UNKNOWN holding a
  // new object; value must be empty on entry (it is not cleared). Index outside the
  // table: E_INVALIDARG.
  virtual HRESULT GetPropertyValue(LONG index, VARIANT* value) = 0;            // 7
  // Through the typed setter of the property's type: the VARIANT's member of that type,
  // else the VARIANT converted to it; objects are queried for the value's interface. A
  // bad index or a value that does not convert: E_INVALIDARG.
  virtual HRESULT SetPropertyValue(LONG index, VARIANT value) = 0;             // 8
  virtual HRESULT SetTimeStamp(double time) = 0;                               // 9
  virtual HRESULT GetTimeStamp(double* time) = 0;                              // 10
  // The same singleton as IKeyframe's, as IKxAnimationType.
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

// A keyframe's values as display text, one component (IKxAnimationTypeUI) at a time; a
// component index other than the named ones selects the last. Index outside the table:
// E_INVALIDARG.
PLATFORM_INTERFACE(IKxKeyframeUI, IUnknown, "5CA798CA-BFB9-4B5B-A763-2DC97A9AAD50") {
  // Enumerated values by name, Booleans "Yes" / "No", numbers in the user's locale.
  // E_POINTER.
  virtual HRESULT GetPropertyValueText(LONG index, LONG component, BSTR* text) = 0;
  // The inverse, changing that component alone: an enumerated name matches
  // case-insensitively (no match stores nothing, S_OK); a Boolean is TRUE only for "Yes"
  // (any case); unparsable numbers store zero; null text reads as empty.
  virtual HRESULT SetPropertyValueText(LONG index, LONG component, BSTR text) = 0;
};

// How far a camera view moves between two camera keyframes.
PLATFORM_INTERFACE(IKxKeyframeViewPriv, IUnknown, "51BC718E-3954-4DAF-AC25-6D36E122DFE5") {
  // Applies this keyframe, then otherKeyframe, to the camera (left in the other's view):
  // the distance between the two observers plus that between the two targets (ortho: the
  // extents' two x-y corners), world units, at least 0.0001; 0.001 when the projections
  // differ. Camera without ICamera or other without IKeyframe: E_INVALIDARG (*distance 0
  // from the camera check on); a failing apply's result. unused is not read.
  virtual HRESULT GetViewChangeDistance(IUnknown* camera, IUnknown* otherKeyframe, IUnknown* unused,
                                        double* distance) = 0;
};
