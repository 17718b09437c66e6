// The typed accessors of both keyframes: each answers exactly the (index, kind) pairs of
// its type's property table; every other call finds no value (S_FALSE, nothing written or
// changed), a null out-pointer is E_POINTER, and a null object is E_INVALIDARG where the
// keyframe holds that kind (and for colours on the layer keyframe at every index).
#include "layer_scene_support.h"

#include <functional>
#include <string>

using namespace layer_scene_test;

namespace {

// Drives the typed getters and setters of the layer and the scene keyframe over pairs of value
// kind and index, and compares each answer with a table of the kind held at each index. CallGetter
// and CallSetter turn a Kind into the matching accessor call, Holds looks up what to expect, and
// the parameterised TypedAccess fixture runs each test once per keyframe class. Most loops go from
// -1 to the count, one step outside the table on both sides.
enum class Kind { Long, Enum, Double, Boolean, Point, Envelope, Color };

const char* Name(Kind k) {
  // Indexed by the enumerator's number, so the list must keep the order of Kind; a kind added
  // there without a name here would read past the end.
  static const char* names[] = {"Long", "Enum", "Double", "Boolean", "Point", "Envelope", "Color"};
  return names[static_cast<int>(k)];
}

struct KeyframeClass {
  const char* name;
  const CLSID* clsid;
  // The kind held at each index 0..count-1.
  std::vector<Kind> table;
};

// The position in the table is the property index: here 0 is a Boolean, 1 a Long and 2 to 5 are
// Points.
const KeyframeClass kLayer{"Layer",
                           &CLSID_LayerKeyframe,
                           {Kind::Boolean, Kind::Long, Kind::Point, Kind::Point, Kind::Point,
                            Kind::Point}};
const KeyframeClass kScene{
    "Scene", &CLSID_SceneKeyframe, {Kind::Double, Kind::Long, Kind::Long, Kind::Long, Kind::Color}};

// GoogleTest finds this overload by argument lookup and uses it to show the parameter; without it
// the struct would be printed as raw bytes.
void PrintTo(const KeyframeClass& c, std::ostream* os) { *os << c.name; }

bool Holds(const KeyframeClass& c, LONG index, Kind kind) {
  // The bounds are tested first because the loops pass -1 and the count, neither of which may
  // reach the vector.
  return index >= 0 && index < LONG(c.table.size()) && c.table[index] == kind;
}

// A getter that finds no value leaves its out-value as it was.
HRESULT CallGetter(IKeyframe* k, Kind kind, LONG index, bool nullOut, bool& untouched) {
  untouched = true;
  switch (kind) {
    case Kind::Long:
    case Kind::Enum: {
      // The marker must differ from what a fresh keyframe holds, or a written value would pass for
      // an untouched one. With a null out-pointer the marker is never handed over and untouched
      // stays true.
      LONG v = 4242;
      LONG* out = nullOut ? nullptr : &v;
      const HRESULT hr = kind == Kind::Long ? k->GetLongValue(index, out) : k->GetEnumValue(index, out);
      untouched = v == 4242;
      return hr;
    }
    case Kind::Double: {
      double v = 42.5;
      const HRESULT hr = k->GetDoubleValue(index, nullOut ? nullptr : &v);
      untouched = v == 42.5;
      return hr;
    }
    case Kind::Boolean: {
      // 42 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so either answer shows as written.
      VARIANT_BOOL v = 42;
      const HRESULT hr = k->GetBooleanValue(index, nullOut ? nullptr : &v);
      untouched = v == 42;
      return hr;
    }
    case Kind::Point: {
      // A made-up address that is only compared, never followed. Once the getter has replaced it,
      // the pointer carries a reference owned by the caller, which is released below.
      IGeoPoint* v = reinterpret_cast<IGeoPoint*>(0x10);
      const HRESULT hr = k->GetPointValue(index, nullOut ? nullptr : &v);
      untouched = v == reinterpret_cast<IGeoPoint*>(0x10);
      if (!untouched && v) v->Release();
      return hr;
    }
    case Kind::Envelope: {
      IGeoEnvelope* v = reinterpret_cast<IGeoEnvelope*>(0x10);
      const HRESULT hr = k->GetEnvelopeValue(index, nullOut ? nullptr : &v);
      untouched = v == reinterpret_cast<IGeoEnvelope*>(0x10);
      if (!untouched && v) v->Release();
      return hr;
    }
    case Kind::Color: {
      IHostColor* v = reinterpret_cast<IHostColor*>(0x10);
      const HRESULT hr = k->GetColorValue(index, nullOut ? nullptr : &v);
      untouched = v == reinterpret_cast<IHostColor*>(0x10);
      if (!untouched && v) v->Release();
      return hr;
    }
  }
  return E_UNEXPECTED;
}

HRESULT CallSetter(IKeyframe* k, Kind kind, LONG index, bool nullObject) {
  switch (kind) {
    case Kind::Long:
      return k->SetLongValue(index, 33);
    case Kind::Enum:
      return k->SetEnumValue(index, 1);
    case Kind::Double:
      return k->SetDoubleValue(index, 2.5);
    case Kind::Boolean:
      return k->SetBooleanValue(index, VARIANT_FALSE);
    case Kind::Point:
      // The temporary that owns the point lives until the whole expression ends, so the pointer
      // stays valid throughout the call.
      return k->SetPointValue(index, nullObject ? nullptr : MakePoint({1, 2, 3}).get());
    case Kind::Envelope: {
      ComPtr<IGeoEnvelope> envelope;
      if (!nullObject) {
        envelope = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
        envelope->PutCoords(0, 0, 1, 1);
      }
      return k->SetEnvelopeValue(index, envelope.get());
    }
    case Kind::Color:
      return k->SetColorValue(index, nullObject ? nullptr : MakeColor(0x123456).get());
  }
  return E_UNEXPECTED;
}

// Enum and Envelope stand in neither table, so for them no index may find a value.
const Kind kKinds[] = {Kind::Long,  Kind::Enum,     Kind::Double, Kind::Boolean,
                       Kind::Point, Kind::Envelope, Kind::Color};

class TypedAccess : public ::testing::TestWithParam<KeyframeClass> {
 protected:
  void SetUp() override {
    keyframe = ObCreate<IKeyframe>(*GetParam().clsid);
    // A fatal failure in SetUp makes GoogleTest skip the test body, which would otherwise use a
    // null keyframe.
    ASSERT_TRUE(keyframe);
  }
  // Signed on purpose: compared with an unsigned size, a loop index of -1 would become a huge
  // number and the loop would end at once.
  LONG Count() const { return LONG(GetParam().table.size()); }
  ComPtr<IKeyframe> keyframe;
};

TEST_P(TypedAccess, GettersAnswerExactlyThePairsOfTheTable) {
  for (Kind kind : kKinds) {
    for (LONG index = -1; index <= Count(); ++index) {
      const std::string where = std::string(Name(kind)) + " at " + std::to_string(index);
      bool untouched = false;
      const HRESULT hr = CallGetter(keyframe.get(), kind, index, false, untouched);
      if (Holds(GetParam(), index, kind)) {
        EXPECT_EQ(hr, S_OK) << where;
        EXPECT_FALSE(untouched) << where;
      } else {
        EXPECT_EQ(hr, S_FALSE) << where;
        EXPECT_TRUE(untouched) << where;
      }
      // The null check wins over the table: E_POINTER is expected even at -1 and for kinds the
      // class does not hold.
      EXPECT_EQ(CallGetter(keyframe.get(), kind, index, true, untouched), E_POINTER) << where;
    }
  }
}

TEST_P(TypedAccess, SettersOutsideTheTableChangeNothing) {
  // This second keyframe is never written to. Comparing with it at the end catches a setter that
  // answered S_FALSE and changed a value all the same.
  ComPtr<IKeyframe> pristine = ObCreate<IKeyframe>(*GetParam().clsid);
  for (Kind kind : kKinds) {
    for (LONG index = -1; index <= Count(); ++index) {
      if (Holds(GetParam(), index, kind)) continue;
      EXPECT_EQ(CallSetter(keyframe.get(), kind, index, false), S_FALSE)
          << Name(kind) << " at " << index;
    }
  }
  EXPECT_TRUE(ValuesEqual(keyframe.get(), pristine.get()));
}

TEST_P(TypedAccess, NullObjectsAreRefusedWhereTheKindIsHeld) {
  // Compares addresses, not GUIDs; this works because kLayer stores the address of this very
  // constant.
  const bool layer = GetParam().clsid == &CLSID_LayerKeyframe;
  for (Kind kind : {Kind::Point, Kind::Envelope, Kind::Color}) {
    for (LONG index = -1; index <= Count(); ++index) {
      // The layer keyframe refuses a null colour at every index although it holds none.
      const bool refused = Holds(GetParam(), index, kind) || (layer && kind == Kind::Color);
      // The scene keyframe refuses only the colour at 4; the layer keyframe refuses points at 2 to
      // 5 and colours from -1 to 6.
      EXPECT_EQ(CallSetter(keyframe.get(), kind, index, true), refused ? E_INVALIDARG : S_FALSE)
          << Name(kind) << " at " << index;
    }
  }
}

TEST_P(TypedAccess, HeldPairsTakeTheirValue) {
  for (LONG index = 0; index < Count(); ++index)
    EXPECT_EQ(CallSetter(keyframe.get(), GetParam().table[index], index, false), S_OK) << index;
}

// The name becomes the suffix of each test name, which may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Keyframes, TypedAccess, ::testing::Values(kLayer, kScene),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
