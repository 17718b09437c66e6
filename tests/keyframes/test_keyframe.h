// A keyframe class and its animation type that exist only in these tests: built on the
// common keyframe base, with a property table that covers all seven value types, so the
// base and the conversion layer are exercised without the real classes.
//
// Test type table (index: caption, value type):
//   0 "Count" Long          1 "Mode" Enum (1 "Near", 2 "Middle", 3 "Far")
//   2 "Speed" Double        3 "Enabled" Boolean (written without a next keyframe)
//   4 "Position" Point      5 "Bounds" Envelope
//   6 "Tint" Color          7 "Level" Long, enumerated (0 "Low", 1 "High")
// The object a test keyframe animates is a framework point (IGeoPoint); an empty point
// cannot take values (Interpolate answers S_FALSE, as the camera keyframe does for an
// undefined camera). Interpolation writes:
//   Count: linear, truncated, into x;   Speed: linear into x;
//   Position: linear on a simple segment, spline otherwise, into x, y, z;
//   every other property: its own value into x (Enabled as -1 / 0, Tint as its RGB).
// Rules of its own, mirroring the real classes' hooks: a null colour is rejected at any
// index; SetActiveProperties with Mode 3 clears the Position flag afterwards; the object
// counts as changed once Position was interpolated.
#pragma once

#include "animation/keyframes/keyframe_base.h"
#include "stratix/interfaces/animation_type.h"

#include <array>
#include <span>

PLATFORM_DECLARE_CLSID(TestKeyframe, "01D447B3-C2E8-42A6-965C-B6128F38DC7A")
PLATFORM_DECLARE_CLSID(OtherTestKeyframe, "2AEC77B4-5078-4734-B605-B28FD193B60F")
PLATFORM_DECLARE_CLSID(TestAnimationType, "E834CDF5-5F68-46F3-99EE-AD0C8EE4C9D3")

namespace keyframe_test {

inline constexpr std::array<AnimationPropertyType, 8> kTestPropertyTypes = {
    PropertyTypeLong,  PropertyTypeEnum,     PropertyTypeDouble, PropertyTypeBoolean,
    PropertyTypePoint, PropertyTypeEnvelope, PropertyTypeColor,  PropertyTypeLong};
inline constexpr LONG kCount = 0, kMode = 1, kSpeed = 2, kEnabled = 3, kPosition = 4, kBounds = 5,
                      kTint = 6, kLevel = 7;

// Two classes of the same shape and different CLSIDs: "another class" for the same-class
// rules of Assign, IsEqual and Interpolate.
template <const CLSID* Id>
class BasicTestKeyframe final : public stratix::KeyframeBase<BasicTestKeyframe<Id>> {
  using Base = stratix::KeyframeBase<BasicTestKeyframe<Id>>;

 public:
  explicit BasicTestKeyframe(IUnknown* outer);

  static const CLSID& ClassId() { return *Id; }
  static const CLSID& TypeClassId() { return CLSID_TestAnimationType; }
  static const OLECHAR* ClassName() { return u"TestKeyframe"; }
  static std::span<const AnimationPropertyType> PropertyTypes() { return kTestPropertyTypes; }

  HRESULT GetLong(LONG index, LONG* value);
  HRESULT SetLong(LONG index, LONG value);
  HRESULT GetEnum(LONG index, LONG* value);
  HRESULT SetEnum(LONG index, LONG value);
  HRESULT GetDouble(LONG index, double* value);
  HRESULT SetDouble(LONG index, double value);
  HRESULT GetBoolean(LONG index, VARIANT_BOOL* value);
  HRESULT SetBoolean(LONG index, VARIANT_BOOL value);
  HRESULT GetPoint(LONG index, ComPtr<IGeoPoint>& out);
  HRESULT SetPoint(LONG index, IGeoPoint* value);
  HRESULT GetEnvelope(LONG index, ComPtr<IGeoEnvelope>& out);
  HRESULT SetEnvelope(LONG index, IGeoEnvelope* value);
  HRESULT GetColor(LONG index, ComPtr<IHostColor>& out);
  HRESULT SetColor(LONG index, IHostColor* value);

  HRESULT Apply(IHostScene* scene, const VARIANT& object);
  HRESULT Capture(IHostScene* scene, const VARIANT& object);
  HRESULT Refresh(IHostScene* scene, const VARIANT& object);

  struct Target {
    ComPtr<IGeoPoint> point;
  };
  HRESULT OpenTarget(IHostScene* scene, IUnknown* object, Target& target);
  bool WritesWithoutNext(LONG property) { return property == kEnabled; }
  HRESULT WriteOwnValue(Target& target, LONG property);
  HRESULT InterpolateProperty(Target& target, const stratix::KeyframeSegment<BasicTestKeyframe>& s);

  HRESULT AssignValues(const BasicTestKeyframe& source);
  HRESULT ValuesEqual(const BasicTestKeyframe& other, bool& equal);

  bool NullObjectRejectedAtAnyIndex(AnimationPropertyType type) { return type == PropertyTypeColor; }
  void OnActivePropertiesSet();
  VARIANT_BOOL ObjectChanged() { return changed_; }

 private:
  // This keyframe's own value of a non-interpolated property, as written into x.
  double OwnValue(LONG property) const;

  LONG count_ = 0;
  LONG mode_ = 1;
  double speed_ = 0.0;
  VARIANT_BOOL enabled_ = VARIANT_TRUE;
  LONG level_ = 0;
  ComPtr<IGeoPoint> position_;
  ComPtr<IGeoEnvelope> bounds_;
  ComPtr<IHostColor> tint_;
  VARIANT_BOOL changed_ = VARIANT_FALSE;
};

using TestKeyframe = BasicTestKeyframe<&CLSID_TestKeyframe>;
using OtherTestKeyframe = BasicTestKeyframe<&CLSID_OtherTestKeyframe>;

// The class provider of the test classes (ObRegisterClassProvider), and the release of
// the calling thread's test type singleton.
HRESULT TestClassProvider(REFCLSID clsid, REFIID iid, void** out);
void ReleaseTestSingletons();

}  // namespace keyframe_test
