/*
 * Supplies test keyframes and an animation type whose stored values and results a test can read
 * directly. A keyframe holds five plain values and three objects of its own; getters hand out
 * clones of the objects and setters copy values into them. Apply, Capture and Refresh first pass
 * their object through OpenTarget, and interpolation writes its result into a point, as its x for
 * all properties but the position. The classes are listed in an object map that TestClassProvider
 * serves and whose singletons ReleaseTestSingletons drops.
 */
#include "test_keyframe.h"

#include "animation/keyframes/value_conversion.h"
#include "animation/keyframes/interpolation.h"
#include "obcore/obcore.h"
#include "module/object_map.h"

#include <cmath>

namespace keyframe_test {

using stratix::KeyframeSegment;
using stratix::Unknown;

namespace {

ComPtr<IGeoPoint> NewPoint(double x, double y, double z) {
  ComPtr<IGeoPoint> point;
  stratix::MakePoint({x, y, z}, point);
  return point;
}

// Returns an empty pointer when object has no IClone, when cloning fails or when the copy lacks I,
// so callers need a single null check.
template <class I>
ComPtr<I> CloneOf(IUnknown* object) {
  ComPtr<IClone> source = com_query<IClone>(object);
  ComPtr<IClone> copy;
  if (!source || FAILED(source->Clone(copy.put()))) return {};
  return copy.query<I>();
}

// Assigns source's value into target through their IClone.
HRESULT AssignObject(IUnknown* target, IUnknown* source) {
  ComPtr<IClone> to = com_query<IClone>(target);
  ComPtr<IClone> from = com_query<IClone>(source);
  if (!to || !from) return E_FAIL;
  return to->Assign(from.get());
}

bool ObjectsEqual(IUnknown* a, IUnknown* b) {
  ComPtr<IClone> left = com_query<IClone>(a);
  ComPtr<IClone> right = com_query<IClone>(b);
  VARIANT_BOOL equal = VARIANT_FALSE;
  // A missing IClone or a failed comparison counts as not equal.
  return left && right && SUCCEEDED(left->IsEqual(right.get(), &equal)) && equal;
}

}  // namespace

// ---- The keyframe -------------------------------------------------------------------

template <const CLSID* Id>
BasicTestKeyframe<Id>::BasicTestKeyframe(IUnknown* outer)
    : Base(outer),
      position_(NewPoint(0, 0, 0)),
      bounds_(ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry)),
      tint_(ObCreate<IHostColor>(CLSID_RgbColor)) {
  // A constructor has no HRESULT to return, so a failed creation is reported by throwing; the
  // other methods then use the three pointers unchecked.
  if (!position_ || !bounds_ || !tint_) throw std::bad_alloc();
  bounds_->PutCoords(0, 0, 1, 1);
  tint_->PutRGB(0);
}

// Serves two properties: kCount has its own field and any other index means the level. Neither
// index nor value is checked, so the caller must pass a long property's index and a valid pointer.
template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::GetLong(LONG index, LONG* value) {
  *value = index == kCount ? count_ : level_;
  return S_OK;
}
template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::SetLong(LONG index, LONG value) {
  (index == kCount ? count_ : level_) = value;
  return S_OK;
}
// The index is ignored, as mode_ is the single field behind this getter; the same holds for the
// speed, enabled, position, bounds and tint accessors.
template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::GetEnum(LONG, LONG* value) {
  *value = mode_;
  return S_OK;
}
template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::SetEnum(LONG, LONG value) {
  mode_ = value;
  return S_OK;
}
template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::GetDouble(LONG, double* value) {
  *value = speed_;
  return S_OK;
}
template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::SetDouble(LONG, double value) {
  speed_ = value;
  return S_OK;
}
template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::GetBoolean(LONG, VARIANT_BOOL* value) {
  *value = enabled_;
  return S_OK;
}
template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::SetBoolean(LONG, VARIANT_BOOL value) {
  enabled_ = value;
  return S_OK;
}
template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::GetPoint(LONG, ComPtr<IGeoPoint>& out) {
  out = CloneOf<IGeoPoint>(position_.get());
  return out ? S_OK : E_FAIL;
}
template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::SetPoint(LONG, IGeoPoint* value) {
  return AssignObject(position_.get(), value);
}
template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::GetEnvelope(LONG, ComPtr<IGeoEnvelope>& out) {
  out = CloneOf<IGeoEnvelope>(bounds_.get());
  return out ? S_OK : E_FAIL;
}
template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::SetEnvelope(LONG, IGeoEnvelope* value) {
  return AssignObject(bounds_.get(), value);
}
template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::GetColor(LONG, ComPtr<IHostColor>& out) {
  out = CloneOf<IHostColor>(tint_.get());
  return out ? S_OK : E_FAIL;
}
// Copies through the RGB number instead of IClone, so value needs to support IHostColor and
// nothing more; it must not be null.
template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::SetColor(LONG, IHostColor* value) {
  LONG rgb = 0;
  const HRESULT hr = value->GetRGB(&rgb);
  return FAILED(hr) ? hr : tint_->PutRGB(rgb);
}

// Apply writes the position into the point object; capture reads it back.
template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::Apply(IHostScene* scene, const VARIANT& object) {
  Target target;
  // punkVal is meaningful here only for VT_UNKNOWN, so the type is checked before it is read.
  if (object.vt != VT_UNKNOWN) return E_INVALIDARG;
  const HRESULT hr = OpenTarget(scene, object.punkVal, target);
  // S_FALSE, an empty point, must stop here as well, which a FAILED test would let through.
  if (hr != S_OK) return hr;
  if (!this->State().IsActive(kPosition)) return S_OK;
  return AssignObject(target.point.get(), position_.get());
}
// The reverse of Apply, with the same checks, except that the position is captured whether or not
// it is active.
template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::Capture(IHostScene* scene, const VARIANT& object) {
  Target target;
  if (object.vt != VT_UNKNOWN) return E_INVALIDARG;
  const HRESULT hr = OpenTarget(scene, object.punkVal, target);
  if (hr != S_OK) return hr;
  return AssignObject(position_.get(), target.point.get());
}
template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::Refresh(IHostScene* scene, const VARIANT& object) {
  Target target;
  if (object.vt != VT_UNKNOWN) return E_INVALIDARG;
  return OpenTarget(scene, object.punkVal, target);
}

// Fills target.point and sorts the object into three cases: E_INVALIDARG without a scene or when
// it is no point, S_FALSE for an empty point, S_OK otherwise. Callers that go on to copy a value
// therefore compare with S_OK.
template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::OpenTarget(IHostScene* scene, IUnknown* object, Target& target) {
  target.point = com_query<IGeoPoint>(object);
  if (!scene || !target.point) return E_INVALIDARG;
  VARIANT_BOOL empty = VARIANT_TRUE;
  target.point->IsEmpty(&empty);
  return empty ? S_FALSE : S_OK;
}

// Turns a property that is not interpolated into one number. VARIANT_TRUE is -1, so an enabled
// keyframe gives -1 and not 1; bounds fall to the default case and give their minimum x, 0 for a
// new keyframe.
template <const CLSID* Id>
double BasicTestKeyframe<Id>::OwnValue(LONG property) const {
  switch (property) {
    case kMode:
      return mode_;
    case kEnabled:
      return enabled_;
    case kLevel:
      return level_;
    case kTint: {
      LONG rgb = 0;
      tint_->GetRGB(&rgb);
      return rgb;
    }
    default: {
      double xmin = 0;
      bounds_->GetXMin(&xmin);
      return xmin;
    }
  }
}

template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::WriteOwnValue(Target& target, LONG property) {
  return target.point->PutX(OwnValue(property));
}

template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::InterpolateProperty(Target& target,
                                                   const KeyframeSegment<BasicTestKeyframe>& s) {
  const BasicTestKeyframe& next = *s.end;
  switch (s.property) {
    case kCount:
      // Rounds toward zero, since the count is whole: 2.5 becomes 2 and -2.5 becomes -2.
      return target.point->PutX(std::trunc(stratix::Lerp(count_, next.count_, s.Fraction())));
    case kSpeed:
      return target.point->PutX(stratix::Lerp(speed_, next.speed_, s.Fraction()));
    case kPosition: {
      ComPtr<IGeoPoint> value;
      // A simple segment needs just this keyframe and the next. The spline call reads the
      // positions of s.before and s.after even when NoPrevious or NoNext is true, so both must be
      // set whenever Simple is false.
      const HRESULT hr =
          s.Simple() ? stratix::InterpolatePointLinear(position_.get(), next.position_.get(), s.t0,
                                                       s.t1, s.time, value)
                     : stratix::InterpolatePointSpline(s.before->position_.get(), position_.get(),
                                                       next.position_.get(),
                                                       s.after->position_.get(), s.NoPrevious(),
                                                       s.NoNext(), s.t0, s.t1, s.time, value);
      if (FAILED(hr)) return hr;
      changed_ = VARIANT_TRUE;
      return AssignObject(target.point.get(), value.get());
    }
    default:
      // Mode, enabled, level, tint and bounds do not vary within the segment: this keyframe's
      // value is written and next is ignored.
      return WriteOwnValue(target, s.property);
  }
}

template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::AssignValues(const BasicTestKeyframe& source) {
  // The object copies can fail and come first, so the plain fields change only when all three have
  // succeeded. Active flags and time stamp are not handled here.
  HRESULT hr = AssignObject(position_.get(), source.position_.get());
  if (SUCCEEDED(hr)) hr = AssignObject(bounds_.get(), source.bounds_.get());
  if (SUCCEEDED(hr)) hr = AssignObject(tint_.get(), source.tint_.get());
  if (FAILED(hr)) return hr;
  count_ = source.count_;
  mode_ = source.mode_;
  speed_ = source.speed_;
  enabled_ = source.enabled_;
  level_ = source.level_;
  return S_OK;
}

template <const CLSID* Id>
HRESULT BasicTestKeyframe<Id>::ValuesEqual(const BasicTestKeyframe& other, bool& equal) {
  // The plain fields are compared first, so the calls through IClone are made only if those agree.
  // The answer goes into equal; the return value is S_OK either way.
  equal = count_ == other.count_ && mode_ == other.mode_ && speed_ == other.speed_ &&
          enabled_ == other.enabled_ && level_ == other.level_ &&
          ObjectsEqual(position_.get(), other.position_.get()) &&
          ObjectsEqual(bounds_.get(), other.bounds_.get()) &&
          ObjectsEqual(tint_.get(), other.tint_.get());
  return S_OK;
}

template <const CLSID* Id>
void BasicTestKeyframe<Id>::OnActivePropertiesSet() {
  // Mode 3 forces the position off even if it was just made active, after which Apply succeeds
  // without writing.
  if (mode_ == 3) this->State().SetActive(kPosition, VARIANT_FALSE);
}

// The member templates are defined in this source file, so other files can link only against these
// two instantiations. They behave alike but are distinct classes, which lets a test offer a
// keyframe of another class.
template class BasicTestKeyframe<&CLSID_TestKeyframe>;
template class BasicTestKeyframe<&CLSID_OtherTestKeyframe>;

// ---- The animation type ---------------------------------------------------------------

namespace {

// Indexed by property, with the index checked against kTestPropertyTypes only, so both tables need
// the same length and order.
constexpr const OLECHAR* kCaptions[] = {u"Count",    u"Mode",   u"Speed", u"Enabled",
                                        u"Position", u"Bounds", u"Tint",  u"Level"};
constexpr const OLECHAR* kModeNames[] = {u"Near", u"Middle", u"Far"};  // 1..3
constexpr const OLECHAR* kLevelNames[] = {u"Low", u"High"};            // 0..1

class TestAnimationType final : public Unknown,
                                public IAnimationType,
                                public IKxAnimationType,
                                public IKxAnimationTypeUI {
 public:
  explicit TestAnimationType(IUnknown* outer) : Unknown(outer) {}
  STRATIX_DELEGATE_IUNKNOWN
  const OLECHAR* GetClassName() override { return u"TestAnimationType"; }
  HRESULT GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_TestAnimationType;
    return S_OK;
  }

  HRESULT GetName(BSTR* name) override { return Text(u"Test", name); }
  HRESULT GetClassId(IUidObject**) override { return E_NOTIMPL; }
  HRESULT GetKeyframeClassId(IUidObject**) override { return E_NOTIMPL; }
  HRESULT AppliesToObject(VARIANT object, VARIANT_BOOL* applies) override {
    if (!applies) return E_POINTER;
    if (object.vt != VT_UNKNOWN) return E_INVALIDARG;
    *applies = com_query<IGeoPoint>(object.punkVal) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT GetPropertyCount(LONG* count) override {
    if (!count) return E_POINTER;
    *count = LONG(kTestPropertyTypes.size());
    return S_OK;
  }
  HRESULT GetPropertyType(LONG index, LONG* type) override {
    if (!InRange(index)) return E_INVALIDARG;
    if (!type) return E_POINTER;
    *type = kTestPropertyTypes[index];
    return S_OK;
  }
  HRESULT GetPropertyName(LONG index, BSTR* caption) override {
    if (!InRange(index)) return E_INVALIDARG;
    return Text(kCaptions[index], caption);
  }
  HRESULT IsPropertyEnumerated(LONG index, VARIANT_BOOL* enumerated) override {
    if (!InRange(index)) return E_INVALIDARG;
    if (!enumerated) return E_POINTER;
    *enumerated = index == kMode || index == kLevel ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT GetEnumValueName(LONG index, LONG value, BSTR* text) override {
    // A value outside the names succeeds with an empty text. Mode counts from 1, so 3 reads
    // kModeNames[2], Far, and 4 gives the empty text; level counts from 0.
    if (index == kMode) return Text(value >= 1 && value <= 3 ? kModeNames[value - 1] : u"", text);
    if (index == kLevel) return Text(value >= 0 && value <= 1 ? kLevelNames[value] : u"", text);
    return E_INVALIDARG;
  }
  HRESULT GetEnumMinimum(LONG index, LONG* minimum) override {
    // Bound refuses indices other than kMode and kLevel, so the 0 applies to the level alone.
    return Bound(index, minimum, index == kMode ? 1 : 0);
  }
  HRESULT GetEnumMaximum(LONG index, LONG* maximum) override {
    return Bound(index, maximum, index == kMode ? 3 : 1);
  }
  HRESULT GetObjects(IHostScene*, IObjectArray**) override { return E_NOTIMPL; }
  HRESULT GetObjectIndex(IHostScene*, VARIANT, LONG*) override { return E_NOTIMPL; }
  HRESULT GetObjectAt(IHostScene*, LONG, VARIANT*) override { return E_NOTIMPL; }
  HRESULT GetObjectName(IHostScene*, VARIANT, BSTR*) override { return E_NOTIMPL; }
  HRESULT ResetObject(IHostScene*, VARIANT) override { return S_OK; }

  HRESULT GetTypeCode(LONG* code) override {
    if (!code) return E_POINTER;
    *code = 99;
    return S_OK;
  }
  HRESULT GetObjects(IUnknown*, IObjectArray**) override { return E_NOTIMPL; }
  HRESULT GetObjectIndex(IUnknown*, VARIANT, LONG*) override { return E_NOTIMPL; }
  HRESULT GetObjectAt(IUnknown*, LONG, VARIANT*) override { return E_NOTIMPL; }
  HRESULT GetObjectName(IUnknown*, VARIANT, BSTR*) override { return E_NOTIMPL; }
  HRESULT ResetObject(IUnknown*, VARIANT) override { return S_OK; }
  HRESULT NoOperation(IUnknown*, VARIANT) override { return S_OK; }

  HRESULT GetPropertyComponentCount(LONG index, LONG* count) override {
    return stratix::value_conversion::GetPropertyComponentCount(this, index, count);
  }
  HRESULT GetPropertyComponentCaption(LONG index, LONG component, BSTR* caption) override {
    return stratix::value_conversion::GetPropertyComponentCaption(this, index, component, caption);
  }
  HRESULT GetPropertyValueChoices(LONG index, LONG component, IStringArray** choices) override {
    return stratix::value_conversion::GetPropertyValueChoices(this, index, component, choices);
  }

 protected:
  IUnknown* FindInterface(REFIID iid) override {
    // With several base classes each interface sits at its own address, so the pointer must be
    // cast to the interface asked for.
    if (iid == IID_IAnimationType) return static_cast<IAnimationType*>(this);
    if (iid == IID_IKxAnimationType) return static_cast<IKxAnimationType*>(this);
    if (iid == IID_IKxAnimationTypeUI) return static_cast<IKxAnimationTypeUI*>(this);
    return nullptr;
  }

 private:
  static bool InRange(LONG index) { return index >= 0 && index < LONG(kTestPropertyTypes.size()); }
  // An empty text still yields an allocated BSTR of length zero, so a null result means out of
  // memory. The caller frees the text.
  static HRESULT Text(const OLECHAR* text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocString(text);
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  static HRESULT Bound(LONG index, LONG* out, LONG value) {
    if (index != kMode && index != kLevel) return E_INVALIDARG;
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }
};

stratix::ObjectMap& TestObjectMap() {
  // Both statics are built on the first call and kept, as the map is constructed over the entries.
  // The animation type is entered as a singleton, the keyframes as ordinary classes.
  static stratix::ObjectMapEntry entries[] = {
      stratix::OrdinaryClassEntry<TestKeyframe>(CLSID_TestKeyframe, u"TestKeyframe"),
      stratix::OrdinaryClassEntry<OtherTestKeyframe>(CLSID_OtherTestKeyframe, u"OtherTestKeyframe"),
      stratix::SingletonClassEntry<TestAnimationType>(CLSID_TestAnimationType, u"TestAnimationType"),
      stratix::ObjectMapEnd(),
  };
  static stratix::ObjectMap map(entries);
  return map;
}

}  // namespace

HRESULT TestClassProvider(REFCLSID clsid, REFIID iid, void** out) {
  return TestObjectMap().GetClassObject(clsid, iid, out);
}

// Called for its effect of letting go of the map's singletons; the answer is ignored.
// KeyframeTest::TearDown needs this done before it counts live objects.
void ReleaseTestSingletons() { TestObjectMap().CanUnloadNow(); }

}  // namespace keyframe_test
