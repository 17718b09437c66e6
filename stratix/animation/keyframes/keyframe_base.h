// The behaviour every keyframe class shares, written once: IKeyframe, IKxKeyframe,
// IKxKeyframeUI and IClone over a KeyframeState, with hooks for what each class adds.
//
// A keyframe class derives from KeyframeBase<Self> (which derives from Unknown and the four
// keyframe interfaces) and supplies, as public members (or private ones with
// `friend class KeyframeBase<Self>;`):
//
//   class SceneKeyframe final : public KeyframeBase<SceneKeyframe> {
//    public:
//     explicit SceneKeyframe(IUnknown* outer);
//     // Class data.
//     static const CLSID& ClassId();              // its own CLSID (Clone, GetClassID)
//     static const CLSID& TypeClassId();          // its animation type's CLSID
//     static const OLECHAR* ClassName();          // GetClassName
//     static std::span<const AnimationPropertyType> PropertyTypes();  // the type's table
//     // Typed values, called only for the (index, type) pairs of the table, with a
//     // non-null out-pointer / object. Define the ones the table uses.
//     HRESULT GetLong(LONG index, LONG* value);        HRESULT SetLong(LONG index, LONG value);
//     HRESULT GetEnum(LONG index, LONG* value);        HRESULT SetEnum(LONG index, LONG value);
//     HRESULT GetDouble(LONG index, double* value);    HRESULT SetDouble(LONG index, double value);
//     HRESULT GetBoolean(LONG index, VARIANT_BOOL* v); HRESULT SetBoolean(LONG index, VARIANT_BOOL v);
//     HRESULT GetPoint(LONG index, ComPtr<IGeoPoint>& out);       HRESULT SetPoint(LONG, IGeoPoint*);
//     HRESULT GetEnvelope(LONG index, ComPtr<IGeoEnvelope>& out); HRESULT SetEnvelope(LONG, IGeoEnvelope*);
//     HRESULT GetColor(LONG index, ComPtr<IHostColor>& out);      HRESULT SetColor(LONG, IHostColor*);
//     // Object operations (IKeyframe 24, 25, 28; object is the caller's VARIANT as given).
//     HRESULT Apply(IHostScene* scene, const VARIANT& object);
//     HRESULT Capture(IHostScene* scene, const VARIANT& object);
//     HRESULT Refresh(IHostScene* scene, const VARIANT& object);
//     // Interpolate: what the class writes to, how it is obtained from the scene and the
//     // object (S_OK to go on; any other result ends Interpolate with it: E_INVALIDARG for
//     // a wrong object or a missing scene, S_FALSE for an object that cannot take values),
//     // and one property's computation on a segment whose checks have passed.
//     struct Target { ... };
//     HRESULT OpenTarget(IHostScene* scene, IUnknown* object, Target& target);
//     HRESULT InterpolateProperty(Target& target, const KeyframeSegment<SceneKeyframe>& segment);
//     // IClone: the class's own values (object values copied into its own objects).
//     HRESULT AssignValues(const SceneKeyframe& source);
//     HRESULT ValuesEqual(const SceneKeyframe& other, bool& equal);
//   };
//
// Optional hooks (the base's defaults in brackets):
//     bool WritesWithoutNext(LONG property);           [false] properties never interpolated:
//     HRESULT WriteOwnValue(Target&, LONG property);   written from this keyframe before `next`
//                                                      is examined (layer visibility, camera
//                                                      projection type)
//     bool NullObjectRejectedAtAnyIndex(AnimationPropertyType type);  [false] a null object
//                                                      gives E_INVALIDARG even at an index
//                                                      that holds no value of that type
//     void OnActivePropertiesSet();                    [nothing] after SetActiveProperties
//                                                      walked the whole list (camera cut-down)
//     VARIANT_BOOL ObjectChanged();                    [FALSE] GetObjectChanged
//
// Every IKeyframe / IKxKeyframe / IKxKeyframeUI / IClone operation stays virtual, so a class
// with rules of its own for one of them overrides it (calling the base's where it helps).
// A class with more interfaces derives from them after KeyframeBase, repeats
// STRATIX_DELEGATE_IUNKNOWN and overrides FindInterface, ending with
// `return FindKeyframeInterface(iid);`.
//
// Other keyframes handed to Assign, IsEqual and Interpolate must be of the same class (their
// fields are read directly); SameClass() finds them through the in-process interface
// IKeyframeObject, which every KeyframeBase answers.
#pragma once

#include "module/call_guard.h"
#include "animation/keyframes/keyframe_state.h"
#include "animation/keyframes/value_conversion.h"
#include "animation/keyframes/interpolation.h"
#include "obcore/obcore.h"
#include "stratix/interfaces/keyframe.h"
#include "module/interface_table.h"
#include "module/unknown.h"

#include <span>

// In-process access to the object behind a library keyframe's interfaces.
PLATFORM_INTERFACE(IKeyframeObject, IUnknown, "FDD03B9F-1089-47CD-8B53-7C0FD6AC1459") {
  // The keyframe object when it is of class `clsid`, otherwise null. Not a counted
  // reference: valid while the interface pointer it was asked through is held.
  virtual void* GetKeyframeObject(REFCLSID clsid) = 0;
};

namespace stratix {

// One property's interpolation between this keyframe (start) and next (end), with the
// neighbours of the segment. before and after are never null: a missing one is the start
// (before) or the end (after) keyframe.
template <class K>
struct KeyframeSegment {
  LONG property;
  double time;
  const K* start;
  const K* end;
  const K* before;
  const K* after;
  double t0;  // start's time stamp
  double t1;  // end's time stamp

  // (time - t0) / (t1 - t0); 0 when the span is below 1e-7 or end is start. Computed
  // where it is used: the eased curves take their own.
  double Fraction() const { return SameKeyframe() ? 0.0 : InterpolationFraction(t0, t1, time); }

  // end is the start keyframe itself: its own value is written.
  bool SameKeyframe() const { return end == start; }
  // The two ends of the keyframe sequence, as the spline helpers are told them.
  bool NoPrevious() const { return before == start; }
  bool NoNext() const { return after == end; }
  // Linear for every property on a simple segment.
  bool Simple() const { return SameKeyframe() || (NoPrevious() && NoNext()); }
};

template <class Derived>
class KeyframeBase : public Unknown,
                     public IKeyframe,
                     public IKxKeyframe,
                     public IKxKeyframeUI,
                     public IClone,
                     public IKeyframeObject {
 public:
  explicit KeyframeBase(IUnknown* outer) : Unknown(outer), state_(Derived::PropertyTypes()) {}

  STRATIX_DELEGATE_IUNKNOWN

  const OLECHAR* GetClassName() override { return Derived::ClassName(); }
  HRESULT GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = Derived::ClassId();
    return S_OK;
  }

  // ---- IKeyframe and the operations IKxKeyframe shares with it -----------------------
  HRESULT GetName(BSTR* name) override { return state_.GetName(name); }
  HRESULT SetName(BSTR name) override { return state_.SetName(name); }
  HRESULT GetActiveProperties(ILongArray** indices) override {
    return state_.GetActiveProperties(indices);
  }
  HRESULT SetActiveProperties(ILongArray* indices) override {
    const HRESULT hr = state_.SetActiveProperties(indices);
    if (hr == S_OK) derived().OnActivePropertiesSet();
    return hr;
  }
  HRESULT GetPropertyActive(LONG index, VARIANT_BOOL* active) override {
    return state_.GetPropertyActive(index, active);
  }
  HRESULT SetPropertyActive(LONG index, VARIANT_BOOL active) override {
    return state_.SetPropertyActive(index, active);
  }

  HRESULT GetLongValue(LONG index, LONG* value) override {
    return TypedGet(index, PropertyTypeLong, value, [&] { return derived().GetLong(index, value); });
  }
  HRESULT GetEnumValue(LONG index, LONG* value) override {
    return TypedGet(index, PropertyTypeEnum, value, [&] { return derived().GetEnum(index, value); });
  }
  HRESULT GetDoubleValue(LONG index, double* value) override {
    return TypedGet(index, PropertyTypeDouble, value,
                    [&] { return derived().GetDouble(index, value); });
  }
  HRESULT GetBooleanValue(LONG index, VARIANT_BOOL* value) override {
    return TypedGet(index, PropertyTypeBoolean, value,
                    [&] { return derived().GetBoolean(index, value); });
  }
  HRESULT GetPointValue(LONG index, IGeoPoint** value) override {
    return ObjectGet(index, PropertyTypePoint, value,
                     [&](ComPtr<IGeoPoint>& out) { return derived().GetPoint(index, out); });
  }
  HRESULT GetEnvelopeValue(LONG index, IGeoEnvelope** value) override {
    return ObjectGet(index, PropertyTypeEnvelope, value,
                     [&](ComPtr<IGeoEnvelope>& out) { return derived().GetEnvelope(index, out); });
  }
  HRESULT GetColorValue(LONG index, IHostColor** value) override {
    return ObjectGet(index, PropertyTypeColor, value,
                     [&](ComPtr<IHostColor>& out) { return derived().GetColor(index, out); });
  }

  HRESULT SetLongValue(LONG index, LONG value) override {
    return TypedSet(index, PropertyTypeLong, [&] { return derived().SetLong(index, value); });
  }
  HRESULT SetEnumValue(LONG index, LONG value) override {
    return TypedSet(index, PropertyTypeEnum, [&] { return derived().SetEnum(index, value); });
  }
  HRESULT SetDoubleValue(LONG index, double value) override {
    return TypedSet(index, PropertyTypeDouble, [&] { return derived().SetDouble(index, value); });
  }
  HRESULT SetBooleanValue(LONG index, VARIANT_BOOL value) override {
    return TypedSet(index, PropertyTypeBoolean, [&] { return derived().SetBoolean(index, value); });
  }
  HRESULT SetPointValue(LONG index, IGeoPoint* value) override {
    return ObjectSet(index, PropertyTypePoint, value, [&] { return derived().SetPoint(index, value); });
  }
  HRESULT SetEnvelopeValue(LONG index, IGeoEnvelope* value) override {
    return ObjectSet(index, PropertyTypeEnvelope, value,
                     [&] { return derived().SetEnvelope(index, value); });
  }
  HRESULT SetColorValue(LONG index, IHostColor* value) override {
    return ObjectSet(index, PropertyTypeColor, value, [&] { return derived().SetColor(index, value); });
  }

  HRESULT SetTimeStamp(double time) override {
    state_.SetTimeStamp(time);
    return S_OK;
  }
  HRESULT GetTimeStamp(double* time) override { return state_.GetTimeStamp(time); }

  // The calling thread's animation type singleton.
  HRESULT GetAnimationType(IAnimationType** type) override {
    if (!type) return E_POINTER;
    *type = nullptr;
    ComPtr<IAnimationType> made;
    const HRESULT hr = ObCreate(Derived::TypeClassId(), made);
    if (FAILED(hr)) return hr == E_OUTOFMEMORY ? hr : E_FAIL;
    *type = made.detach();
    return S_OK;
  }

  HRESULT ApplyToObject(IHostScene* scene, VARIANT object) override {
    return GuardCall([&] { return derived().Apply(scene, object); });
  }
  HRESULT CaptureFromObject(IHostScene* scene, VARIANT object) override {
    return GuardCall([&] { return derived().Capture(scene, object); });
  }
  HRESULT Interpolate(IHostScene* scene, VARIANT object, LONG property, double time,
                      IKeyframe* next, IKeyframe* before, IKeyframe* after) override {
    return GuardCall([&] { return RunInterpolate(scene, object, property, time, next, before, after); });
  }
  HRESULT GetObjectChanged(VARIANT_BOOL* changed) override {
    if (!changed) return E_POINTER;
    *changed = derived().ObjectChanged();
    return S_OK;
  }
  HRESULT RefreshObject(IHostScene* scene, VARIANT object) override {
    return GuardCall([&] { return derived().Refresh(scene, object); });
  }

  // ---- IKxKeyframe ------------------------------------------------------------------
  HRESULT GetPropertyValue(LONG index, VARIANT* value) override {
    return value_conversion::GetPropertyValue(AsKeyframe(), index, value);
  }
  HRESULT SetPropertyValue(LONG index, VARIANT value) override {
    return value_conversion::SetPropertyValue(AsKeyframe(), index, value);
  }
  HRESULT GetAnimationType(IKxAnimationType** type) override {
    if (!type) return E_POINTER;
    *type = nullptr;
    ComPtr<IAnimationType> own;
    const HRESULT hr = AsKeyframe()->GetAnimationType(own.put());
    if (FAILED(hr)) return hr;
    ComPtr<IKxAnimationType> kx = own.query<IKxAnimationType>();
    if (!kx) return E_FAIL;
    *type = kx.detach();
    return S_OK;
  }
  HRESULT ApplyToObject(IUnknown* container, VARIANT object) override {
    ComPtr<IHostScene> scene = com_query<IHostScene>(container);
    if (!scene) return E_INVALIDARG;
    return AsKeyframe()->ApplyToObject(scene.get(), object);
  }
  HRESULT CaptureFromObject(IUnknown* container, VARIANT object) override {
    ComPtr<IHostScene> scene = com_query<IHostScene>(container);
    if (!scene) return E_INVALIDARG;
    return AsKeyframe()->CaptureFromObject(scene.get(), object);
  }
  // track is not used.
  HRESULT Interpolate(IUnknown* /*track*/, IUnknown* container, VARIANT object, LONG property,
                      double time, IUnknown* next, IUnknown* before, IUnknown* after) override {
    ComPtr<IHostScene> scene = com_query<IHostScene>(container);
    if (!scene) return E_INVALIDARG;
    ComPtr<IKeyframe> nextHeld, beforeHeld, afterHeld;
    return AsKeyframe()->Interpolate(scene.get(), object, property, time,
                                     KeyframeOf(next, nextHeld), KeyframeOf(before, beforeHeld),
                                     KeyframeOf(after, afterHeld));
  }
  HRESULT RefreshObject(IUnknown* container, VARIANT object) override {
    ComPtr<IHostScene> scene = com_query<IHostScene>(container);
    if (!scene) return E_INVALIDARG;
    return AsKeyframe()->RefreshObject(scene.get(), object);
  }

  // ---- IKxKeyframeUI ----------------------------------------------------------------
  HRESULT GetPropertyValueText(LONG index, LONG component, BSTR* text) override {
    return value_conversion::GetPropertyValueText(AsKeyframe(), index, component, text);
  }
  HRESULT SetPropertyValueText(LONG index, LONG component, BSTR text) override {
    return value_conversion::SetPropertyValueText(AsKeyframe(), index, component, text);
  }

  // ---- IClone -----------------------------------------------------------------------
  // A new object of the class (through ObCreateInstance of its CLSID), given this one's
  // values by its Assign; the copy is returned with Assign's result.
  HRESULT Clone(IClone** copy) override {
    if (!copy) return E_POINTER;
    *copy = nullptr;
    ComPtr<IKxKeyframe> made = ObCreate<IKxKeyframe>(Derived::ClassId());
    ComPtr<IClone> clone = made.query<IClone>();
    if (!clone) return E_FAIL;
    const HRESULT hr = clone->Assign(static_cast<IClone*>(this));
    *copy = clone.detach();
    return hr;
  }
  // The class's values, then name, time stamp, property count and flags.
  HRESULT Assign(IClone* source) override {
    return GuardCall([&]() -> HRESULT {
      ComPtr<IKeyframeObject> holder;
      const Derived* other = SameClass(source, holder);
      if (!other) return E_INVALIDARG;
      if (other == &derived()) return S_OK;
      const HRESULT hr = derived().AssignValues(*other);
      if (FAILED(hr)) return hr;
      state_.AssignFrom(other->State());
      return S_OK;
    });
  }
  // The class's values only (not name, time stamp or flags).
  HRESULT IsEqual(IClone* other, VARIANT_BOOL* equal) override {
    if (!equal) return E_POINTER;
    ComPtr<IKeyframeObject> holder;
    const Derived* keyframe = SameClass(other, holder);
    if (!keyframe) return E_INVALIDARG;
    bool same = false;
    const HRESULT hr = GuardCall([&] { return derived().ValuesEqual(*keyframe, same); });
    if (FAILED(hr)) return hr;
    *equal = same ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT IsIdentical(IClone* other, VARIANT_BOOL* identical) override {
    if (!identical) return E_POINTER;
    *identical = VARIANT_FALSE;
    if (!other) return E_INVALIDARG;
    *identical = com_same_object(other, static_cast<IClone*>(this)) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }

  // ---- IKeyframeObject ---------------------------------------------------------------
  void* GetKeyframeObject(REFCLSID clsid) override {
    return clsid == Derived::ClassId() ? static_cast<void*>(&derived()) : nullptr;
  }

  // ---- For the class -----------------------------------------------------------------
  const KeyframeState& State() const { return state_; }
  KeyframeState& State() { return state_; }
  IKeyframe* AsKeyframe() { return static_cast<IKeyframe*>(this); }

  // The keyframe of this class behind `other`, or null (null `other`, another class).
  // holder keeps the interface the object was reached through.
  static const Derived* SameClass(IUnknown* other, ComPtr<IKeyframeObject>& holder) {
    holder = com_query<IKeyframeObject>(other);
    if (!holder) return nullptr;
    return static_cast<const Derived*>(holder->GetKeyframeObject(Derived::ClassId()));
  }
  // The same for a keyframe handed to Interpolate. One of this class (of this module, not
  // aggregated) is recognised by its IKeyframe table, as this object's own IKeyframe has
  // it (module/interface_table.h), without a query: its IKeyframeObject would give the
  // same object. The caller's reference keeps it alive for the call.
  const Derived* SameClassKeyframe(IKeyframe* other, ComPtr<IKeyframeObject>& holder) {
    if (other && InterfaceTable(other) == InterfaceTable(AsKeyframe())) {
      const Derived* keyframe = static_cast<const Derived*>(other);
      if (!keyframe->Aggregated()) return keyframe;
    }
    return SameClass(other, holder);
  }
  // other's IKeyframe, as the container-neutral Interpolate hands it on: for a keyframe
  // of this class reached through its IKxKeyframe or IKeyframe (and not aggregated) its
  // own IKeyframe, borrowed; for any other object the result of the query, held by held.
  IKeyframe* KeyframeOf(IUnknown* other, ComPtr<IKeyframe>& held) {
    if (other) {
      const void* table = InterfaceTable(other);
      Derived* keyframe = nullptr;
      if (table == InterfaceTable(static_cast<IKxKeyframe*>(this)))
        keyframe = static_cast<Derived*>(static_cast<IKxKeyframe*>(other));
      else if (table == InterfaceTable(AsKeyframe()))
        keyframe = static_cast<Derived*>(static_cast<IKeyframe*>(other));
      if (keyframe && !keyframe->Aggregated()) return keyframe->AsKeyframe();
    }
    held = com_query<IKeyframe>(other);
    return held.get();
  }

  // Default hooks; a class defines its own under the same name.
  bool WritesWithoutNext(LONG /*property*/) { return false; }
  template <class Target>
  HRESULT WriteOwnValue(Target& /*target*/, LONG /*property*/) { return S_OK; }
  bool NullObjectRejectedAtAnyIndex(AnimationPropertyType /*type*/) { return false; }
  void OnActivePropertiesSet() {}
  VARIANT_BOOL ObjectChanged() { return VARIANT_FALSE; }
  HRESULT GetLong(LONG, LONG*) { return S_FALSE; }
  HRESULT GetEnum(LONG, LONG*) { return S_FALSE; }
  HRESULT GetDouble(LONG, double*) { return S_FALSE; }
  HRESULT GetBoolean(LONG, VARIANT_BOOL*) { return S_FALSE; }
  HRESULT GetPoint(LONG, ComPtr<IGeoPoint>&) { return S_FALSE; }
  HRESULT GetEnvelope(LONG, ComPtr<IGeoEnvelope>&) { return S_FALSE; }
  HRESULT GetColor(LONG, ComPtr<IHostColor>&) { return S_FALSE; }
  HRESULT SetLong(LONG, LONG) { return S_FALSE; }
  HRESULT SetEnum(LONG, LONG) { return S_FALSE; }
  HRESULT SetDouble(LONG, double) { return S_FALSE; }
  HRESULT SetBoolean(LONG, VARIANT_BOOL) { return S_FALSE; }
  HRESULT SetPoint(LONG, IGeoPoint*) { return S_FALSE; }
  HRESULT SetEnvelope(LONG, IGeoEnvelope*) { return S_FALSE; }
  HRESULT SetColor(LONG, IHostColor*) { return S_FALSE; }

 protected:
  ~KeyframeBase() override = default;

  // The four keyframe interfaces and IKeyframeObject, or null.
  IUnknown* FindKeyframeInterface(REFIID iid) {
    if (iid == IID_IKeyframe) return static_cast<IKeyframe*>(this);
    if (iid == IID_IKxKeyframe) return static_cast<IKxKeyframe*>(this);
    if (iid == IID_IKxKeyframeUI) return static_cast<IKxKeyframeUI*>(this);
    if (iid == IID_IClone) return static_cast<IClone*>(this);
    if (iid == IID_IKeyframeObject) return static_cast<IKeyframeObject*>(this);
    return nullptr;
  }
  IUnknown* FindInterface(REFIID iid) override { return FindKeyframeInterface(iid); }

 private:
  Derived& derived() { return static_cast<Derived&>(*this); }

  template <class T, class Read>
  HRESULT TypedGet(LONG index, AnimationPropertyType type, T* value, Read read) {
    if (!value) return E_POINTER;
    if (!state_.Holds(index, type)) return S_FALSE;
    return GuardCall(read);
  }
  template <class I, class Read>
  HRESULT ObjectGet(LONG index, AnimationPropertyType type, I** value, Read read) {
    if (!value) return E_POINTER;
    if (!state_.Holds(index, type)) return S_FALSE;
    ComPtr<I> made;
    const HRESULT hr = GuardCall([&] { return read(made); });
    *value = SUCCEEDED(hr) ? made.detach() : nullptr;
    return hr;
  }
  template <class Write>
  HRESULT TypedSet(LONG index, AnimationPropertyType type, Write write) {
    if (!state_.Holds(index, type)) return S_FALSE;
    return GuardCall(write);
  }
  template <class I, class Write>
  HRESULT ObjectSet(LONG index, AnimationPropertyType type, I* value, Write write) {
    if (!value && derived().NullObjectRejectedAtAnyIndex(type)) return E_INVALIDARG;
    if (!state_.Holds(index, type)) return S_FALSE;
    if (!value) return E_INVALIDARG;
    return GuardCall(write);
  }

  // The outline every class follows; the class computes and writes the value.
  HRESULT RunInterpolate(IHostScene* scene, const VARIANT& object, LONG property, double time,
                         IKeyframe* next, IKeyframe* before, IKeyframe* after) {
    if (!state_.InRange(property) || object.vt != VT_UNKNOWN) return E_INVALIDARG;
    if (time < state_.TimeStamp()) return S_FALSE;
    if (!state_.IsActive(property)) return S_OK;

    typename Derived::Target target{};
    HRESULT hr = derived().OpenTarget(scene, object.punkVal, target);
    if (hr != S_OK) return hr;
    if (derived().WritesWithoutNext(property)) return derived().WriteOwnValue(target, property);

    ComPtr<IKeyframeObject> nextHolder, beforeHolder, afterHolder;
    const Derived* end = SameClassKeyframe(next, nextHolder);
    if (!end) return E_INVALIDARG;
    if (time > end->State().TimeStamp()) return S_FALSE;
    if (!end->State().IsActive(property)) return S_OK;
    const Derived* first = before ? SameClassKeyframe(before, beforeHolder) : &derived();
    const Derived* last = after ? SameClassKeyframe(after, afterHolder) : end;
    if (!first || !last) return E_INVALIDARG;

    const KeyframeSegment<Derived> segment{property, time,  &derived(),         end, first,
                                           last,     state_.TimeStamp(), end->State().TimeStamp()};
    return derived().InterpolateProperty(target, segment);
  }

  KeyframeState state_;
};

}  // namespace stratix
