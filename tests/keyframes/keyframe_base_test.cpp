// The common keyframe part through the test keyframe class: typed access by the type's
// table, the IKxKeyframe forwarding, the Interpolate outline and the class hooks.
#include "keyframes_support.h"
#include "animation/keyframes/interpolation.h"
#include "obcore/obcore.h"
#include "test_keyframe.h"

#include <cmath>
#include <functional>

namespace keyframe_test {
namespace {

// Gives each test a newly created keyframe, so values, flags and time stamps set in one test
// cannot reach another. The base SetUp runs before the object is created. A fatal failure in SetUp
// makes GoogleTest skip the test body, which is why the tests use keyframe without a null check.
class TestKeyframeFixture : public KeyframeTest {
 protected:
  void SetUp() override {
    KeyframeTest::SetUp();
    keyframe = ObCreate<IKeyframe>(CLSID_TestKeyframe);
    ASSERT_TRUE(keyframe);
  }
  void TearDown() override {
    // Released first, the reverse of the order in SetUp, so this reference is gone by the time the
    // base fixture tears down.
    keyframe = nullptr;
    KeyframeTest::TearDown();
  }
  ComPtr<IKeyframe> keyframe;
};

// ---- Typed access --------------------------------------------------------------------

// Calls the typed getter of value type `type` with a sentinel-filled out-value (or a null
// out-pointer); reports the result and whether the sentinel was overwritten.
struct GetOutcome {
  HRESULT hr;
  // Found by comparing the local variable with its sentinel after the call. With a null
  // out-pointer the getter has no access to that local, so this stays false.
  bool written;
};
// Picks the getter by value type and leaves E_UNEXPECTED for a type outside the switch. An object
// that a getter hands out is released here, so the caller gets only the outcome and owns nothing.
GetOutcome CallGetter(IKeyframe* k, LONG type, LONG index, bool nullOut) {
  // A write is noticed only when the value differs from its sentinel, so a property under test
  // must not hold one of these values. The 0x10 pointers are compared but not dereferenced.
  const LONG sentinelLong = 0x5EED;
  LONG l = sentinelLong;
  double d = 12345.5;
  VARIANT_BOOL b = 77;
  IGeoPoint* p = reinterpret_cast<IGeoPoint*>(0x10);
  IGeoEnvelope* e = reinterpret_cast<IGeoEnvelope*>(0x10);
  IHostColor* c = reinterpret_cast<IHostColor*>(0x10);
  HRESULT hr = E_UNEXPECTED;
  bool written = false;
  switch (type) {
    case PropertyTypeLong:
      hr = k->GetLongValue(index, nullOut ? nullptr : &l);
      written = l != sentinelLong;
      break;
    case PropertyTypeEnum:
      hr = k->GetEnumValue(index, nullOut ? nullptr : &l);
      written = l != sentinelLong;
      break;
    case PropertyTypeDouble:
      hr = k->GetDoubleValue(index, nullOut ? nullptr : &d);
      written = d != 12345.5;
      break;
    case PropertyTypeBoolean:
      hr = k->GetBooleanValue(index, nullOut ? nullptr : &b);
      written = b != 77;
      break;
    case PropertyTypePoint:
      hr = k->GetPointValue(index, nullOut ? nullptr : &p);
      written = p != reinterpret_cast<IGeoPoint*>(0x10);
      // Both conditions are needed: an unwritten p still holds the 0x10 sentinel, and calling
      // Release through it would crash; a getter might also have written null.
      if (written && p) p->Release();
      break;
    case PropertyTypeEnvelope:
      hr = k->GetEnvelopeValue(index, nullOut ? nullptr : &e);
      written = e != reinterpret_cast<IGeoEnvelope*>(0x10);
      if (written && e) e->Release();
      break;
    case PropertyTypeColor:
      hr = k->GetColorValue(index, nullOut ? nullptr : &c);
      written = c != reinterpret_cast<IHostColor*>(0x10);
      if (written && c) c->Release();
      break;
  }
  return {hr, written};
}

// Stores a fixed value of the given type. nullObject matters for the point, envelope and colour
// cases alone. The temporary made by MakePoint, MakeRect or MakeColor lives until the end of the
// full expression, so its raw pointer is valid during the setter call but not after it.
HRESULT CallSetter(IKeyframe* k, LONG type, LONG index, bool nullObject) {
  switch (type) {
    case PropertyTypeLong:
      return k->SetLongValue(index, 9);
    case PropertyTypeEnum:
      return k->SetEnumValue(index, 2);
    case PropertyTypeDouble:
      return k->SetDoubleValue(index, 9.5);
    case PropertyTypeBoolean:
      return k->SetBooleanValue(index, VARIANT_FALSE);
    case PropertyTypePoint:
      return k->SetPointValue(index, nullObject ? nullptr : MakePoint(1, 2, 3).get());
    case PropertyTypeEnvelope:
      return k->SetEnvelopeValue(index, nullObject ? nullptr : MakeRect(1, 2, 3, 4).get());
    case PropertyTypeColor:
      return k->SetColorValue(index, nullObject ? nullptr : MakeColor(0x123456).get());
  }
  return E_UNEXPECTED;
}

// Every (index, value type) pair, the table's own and all others, against the rules.
TEST_F(TestKeyframeFixture, AnswersExactlyThePairsOfItsTypeTable) {
  const LONG count = LONG(kTestPropertyTypes.size());
  // Runs from -1 to count inclusive, one index beyond the table at either end. With eight
  // properties that is -1 to 8.
  for (LONG index = -1; index <= count; ++index)
    for (LONG type = PropertyTypeLong; type <= PropertyTypeColor; ++type) {
      // The range test has to come first: it short-circuits, so the table is not read at -1 or
      // count.
      const bool held = index >= 0 && index < count && kTestPropertyTypes[index] == type;
      // Relies on the order of the type constants: point, envelope and colour come last, and the
      // loop over types needs them to be consecutive.
      const bool object = type >= PropertyTypePoint;
      SCOPED_TRACE(testing::Message() << "index " << index << " type " << type);

      // A null out-pointer gives E_POINTER for each pair, including indexes out of range and types
      // that do not match, so this check comes before the table lookup.
      EXPECT_EQ(CallGetter(keyframe.get(), type, index, true).hr, E_POINTER);
      const GetOutcome got = CallGetter(keyframe.get(), type, index, false);
      // A pair outside the table is not an error: the answer is S_FALSE, a success code, so
      // SUCCEEDED alone cannot tell a caller whether a value was delivered. The out-value is then
      // left as it was.
      EXPECT_EQ(got.hr, held ? S_OK : S_FALSE);
      EXPECT_EQ(got.written, held);

      EXPECT_EQ(CallSetter(keyframe.get(), type, index, false), held ? S_OK : S_FALSE);
      if (object) {
        // A null object: E_INVALIDARG at a held index; the test class also rejects a
        // null colour everywhere (as the layer and camera keyframes do).
        const bool rejected = held || type == PropertyTypeColor;
        EXPECT_EQ(CallSetter(keyframe.get(), type, index, true), rejected ? E_INVALIDARG : S_FALSE);
      }
    }
}

TEST_F(TestKeyframeFixture, ObjectGettersHandOutCopiesAndSettersStoreCopies) {
  ComPtr<IGeoPoint> given = MakePoint(1, 2, 3);
  ASSERT_EQ(keyframe->SetPointValue(kPosition, given.get()), S_OK);
  given->PutX(100);  // the caller's object is not kept
  ComPtr<IGeoPoint> first, second;
  ASSERT_EQ(keyframe->GetPointValue(kPosition, first.put()), S_OK);
  // Two reads without a change between them have equal coordinates but different COM identities,
  // so each read builds its own object.
  ASSERT_EQ(keyframe->GetPointValue(kPosition, second.put()), S_OK);
  EXPECT_EQ(Coords(first.get()), (WKSPointZ{1, 2, 3}));
  EXPECT_FALSE(com_same_object(first.get(), second.get()));
  first->PutY(-7);  // nor is a handed-out one the keyframe's own
  EXPECT_EQ(Coords(second.get()), (WKSPointZ{1, 2, 3}));
  // This read comes after the edit of first. The second point was fetched before the edit, so only
  // a new read shows that the stored point kept Y = 2.
  ComPtr<IGeoPoint> third;
  ASSERT_EQ(keyframe->GetPointValue(kPosition, third.put()), S_OK);
  EXPECT_EQ(Coords(third.get()), (WKSPointZ{1, 2, 3}));
}

// ---- Active flags, name, time stamp ------------------------------------------------------

TEST_F(TestKeyframeFixture, CommonStateStartsEmptyAndKeepsWhatIsSet) {
  BSTR name = nullptr;
  ASSERT_EQ(keyframe->GetName(&name), S_OK);
  EXPECT_EQ(TakeText(name), u"");
  // Starts at -1 so that the expected 0.0 must have been written by the getter.
  double time = -1;
  ASSERT_EQ(keyframe->GetTimeStamp(&time), S_OK);
  EXPECT_EQ(time, 0.0);
  // While the name is empty and the time stamp zero, the flags start the other way round: all
  // eight properties are active in a new keyframe.
  EXPECT_EQ(ActiveProperties(keyframe.get()), (std::vector<LONG>{0, 1, 2, 3, 4, 5, 6, 7}));

  BString text(u"Dawn");
  ASSERT_EQ(keyframe->SetName(text), S_OK);
  ASSERT_EQ(keyframe->GetName(&name), S_OK);
  EXPECT_EQ(TakeText(name), u"Dawn");
  ASSERT_EQ(keyframe->SetTimeStamp(-3.5), S_OK);  // stored without any check
  ASSERT_EQ(keyframe->GetTimeStamp(&time), S_OK);
  EXPECT_EQ(time, -3.5);
  EXPECT_EQ(keyframe->GetName(nullptr), E_POINTER);
  EXPECT_EQ(keyframe->GetTimeStamp(nullptr), E_POINTER);
}

TEST_F(TestKeyframeFixture, ActiveFlagIndexRules) {
  // 5 is a marker: after the loop it must still be there, which shows that a rejected index leaves
  // the out-value alone.
  VARIANT_BOOL active = 5;
  for (LONG bad : {-1, 8, 1000}) {
    EXPECT_EQ(keyframe->GetPropertyActive(bad, &active), E_FAIL);
    EXPECT_EQ(keyframe->GetPropertyActive(bad, nullptr), E_FAIL);  // index before pointer
    EXPECT_EQ(keyframe->SetPropertyActive(bad, VARIANT_FALSE), E_FAIL);
  }
  EXPECT_EQ(active, 5);
  EXPECT_EQ(keyframe->GetPropertyActive(0, nullptr), E_POINTER);
  // A flag is stored as given; any nonzero value counts as active.
  ASSERT_EQ(keyframe->SetPropertyActive(2, 1), S_OK);
  ASSERT_EQ(keyframe->SetPropertyActive(5, VARIANT_FALSE), S_OK);
  ASSERT_EQ(keyframe->GetPropertyActive(2, &active), S_OK);
  // The read gives back the 1 that was stored, not VARIANT_TRUE, which is -1. Code that compares a
  // flag with VARIANT_TRUE would therefore miss it; test for nonzero instead.
  EXPECT_EQ(active, 1);
  EXPECT_EQ(ActiveProperties(keyframe.get()), (std::vector<LONG>{0, 1, 2, 3, 4, 6, 7}));
  EXPECT_EQ(keyframe->GetActiveProperties(nullptr), E_POINTER);
}

struct ActiveListCase {
  std::vector<LONG> list;
  HRESULT result;
  // The flags expected after the call, in ascending index order, whether the call succeeded or
  // failed.
  std::vector<LONG> active;
};

TEST_F(TestKeyframeFixture, SetActivePropertiesWalksTheListInOrder) {
  // The cases share one keyframe, so each starts with the flags left by the one before. The old
  // flags are cleared before the walk: {-1, 2} fails on its first element and still ends with
  // nothing active, though 1 was active before. Order and duplicates in the list do not show in
  // the result, so {5, 1, 5} reads back as 1, 5.
  const ActiveListCase cases[] = {
      {{5, 1, 5}, S_OK, {1, 5}},
      {{}, S_OK, {}},
      {{1, 8, 2}, E_FAIL, {1}},   // stops at the bad element; what was set stays
      {{-1, 2}, E_FAIL, {}},
      {{7, 0, 3, 1000}, E_FAIL, {0, 3, 7}},
  };
  for (const ActiveListCase& c : cases) {
    ComPtr<ILongArray> list = ObCreate<ILongArray>(CLSID_LongArray);
    for (LONG v : c.list) list->Add(v);
    EXPECT_EQ(keyframe->SetActiveProperties(list.get()), c.result);
    EXPECT_EQ(ActiveProperties(keyframe.get()), c.active);
  }
  // A null list is refused before the flags are cleared, unlike a list with a bad element, so the
  // result of the last case is still in place.
  EXPECT_EQ(keyframe->SetActiveProperties(nullptr), E_INVALIDARG);
  EXPECT_EQ(ActiveProperties(keyframe.get()), (std::vector<LONG>{0, 3, 7}));  // unchanged
}

// The class's hook runs after a complete walk only (the camera's projection cut-down).
TEST_F(TestKeyframeFixture, ActivePropertiesHookRunsAfterACompleteWalk) {
  // With the mode at 3, the hook takes property 4 out again: the list {4, 2} ends as {2}. The list
  // {4, 9} fails at 9, the hook does not run, and 4 stays active.
  ASSERT_EQ(keyframe->SetEnumValue(kMode, 3), S_OK);
  EXPECT_EQ(keyframe->SetActiveProperties(MakeLongList({4, 2}).get()), S_OK);
  EXPECT_EQ(ActiveProperties(keyframe.get()), (std::vector<LONG>{2}));
  EXPECT_EQ(keyframe->SetActiveProperties(MakeLongList({4, 9}).get()), E_FAIL);
  EXPECT_EQ(ActiveProperties(keyframe.get()), (std::vector<LONG>{4}));
}

// ---- Type and IKxKeyframe forwarding -------------------------------------------------------

TEST_F(TestKeyframeFixture, AnimationTypeIsTheThreadSingletonOnBothFaces) {
  ComPtr<IAnimationType> type;
  ASSERT_EQ(keyframe->GetAnimationType(type.put()), S_OK);
  ComPtr<IKxKeyframe> kx = keyframe.query<IKxKeyframe>();
  ComPtr<IKxAnimationType> kxType;
  ASSERT_EQ(kx->GetAnimationType(kxType.put()), S_OK);
  // com_same_object compares COM identity, so the differing interface pointer types do not matter.
  // The next check creates the type by its class id and must get the same object, not a second
  // instance.
  EXPECT_TRUE(com_same_object(type.get(), kxType.get()));
  EXPECT_TRUE(com_same_object(type.get(), ObCreate<IAnimationType>(CLSID_TestAnimationType).get()));
  EXPECT_EQ(keyframe->GetAnimationType(static_cast<IAnimationType**>(nullptr)), E_POINTER);
  EXPECT_EQ(kx->GetAnimationType(static_cast<IKxAnimationType**>(nullptr)), E_POINTER);
}

TEST_F(TestKeyframeFixture, AnswersItsFourInterfacesOnOneIdentity) {
  // COM requires a query for IUnknown to give the same pointer whichever interface it starts from,
  // which makes it the reference for the comparisons below.
  ComPtr<IUnknown> identity = keyframe.query<IUnknown>();
  EXPECT_TRUE(com_same_object(keyframe.query<IKxKeyframe>().get(), identity.get()));
  EXPECT_TRUE(com_same_object(keyframe.query<IKxKeyframeUI>().get(), identity.get()));
  EXPECT_TRUE(com_same_object(keyframe.query<IClone>().get(), identity.get()));
  EXPECT_FALSE(keyframe.query<IGeoPoint>());
}

// Operations 12, 13, 14 and 16 need a container that is a scene.
TEST_F(TestKeyframeFixture, KxObjectOperationsNeedASceneContainer) {
  ComPtr<IKxKeyframe> kx = keyframe.query<IKxKeyframe>();
  ComPtr<IGeoPoint> target = MakePoint(0, 0, 0);
  const VARIANT object = ObjectArg(target.get());
  // A live object that is no scene, so the loop shows that the container's kind is checked and not
  // just its being null.
  ComPtr<IUnknown> notAScene = MakeLongList({}).query<IUnknown>();
  StubScene scene;
  for (IUnknown* container : {static_cast<IUnknown*>(nullptr), notAScene.get()}) {
    EXPECT_EQ(kx->ApplyToObject(container, object), E_INVALIDARG);
    EXPECT_EQ(kx->CaptureFromObject(container, object), E_INVALIDARG);
    EXPECT_EQ(kx->Interpolate(nullptr, container, object, kEnabled, 0, nullptr, nullptr, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(kx->RefreshObject(container, object), E_INVALIDARG);
  }
  // Puts X at a known 0, so the -1 read at the end must come from the calls that follow.
  EXPECT_EQ(target->PutX(0), S_OK);
  EXPECT_EQ(kx->ApplyToObject(&scene, object), S_OK);
  EXPECT_EQ(kx->CaptureFromObject(&scene, object), S_OK);
  EXPECT_EQ(kx->RefreshObject(&scene, object), S_OK);
  // Works with a null next because kEnabled is switched, not interpolated: its value is taken from
  // this keyframe before next is examined. VARIANT_TRUE is -1, hence the X of -1.0 below.
  EXPECT_EQ(kx->Interpolate(nullptr, &scene, object, kEnabled, 0, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(Coords(target.get()).X, -1.0);  // Enabled written as TRUE
  // The scene is a local object, so a reference kept by the keyframe would outlive it. The count
  // must be back at zero after both the refused and the accepted calls.
  EXPECT_EQ(scene.refs, 0);
}

// The IUnknown arguments of the Kx Interpolate are queried for IKeyframe.
TEST_F(TestKeyframeFixture, KxInterpolateFindsTheKeyframesBehindAnyInterface) {
  ComPtr<IKeyframe> next = ObCreate<IKeyframe>(CLSID_TestKeyframe);
  ASSERT_EQ(keyframe->SetDoubleValue(kSpeed, 10), S_OK);
  ASSERT_EQ(next->SetDoubleValue(kSpeed, 20), S_OK);
  // This keyframe keeps its initial time stamp 0, so the segment is 0 to 2 and time 1 lies
  // halfway: 10 + (20 - 10) * 0.5 = 15.
  ASSERT_EQ(next->SetTimeStamp(2), S_OK);
  ComPtr<IKxKeyframe> kx = keyframe.query<IKxKeyframe>();
  ComPtr<IGeoPoint> target = MakePoint(0, 0, 0);
  StubScene scene;
  // Passed as an IClone pointer, so the call works only if the argument is queried for IKeyframe
  // and not simply cast.
  ComPtr<IClone> nextAsClone = next.query<IClone>();
  EXPECT_EQ(kx->Interpolate(nullptr, &scene, ObjectArg(target.get()), kSpeed, 1, nextAsClone.get(),
                            nullptr, nullptr),
            S_OK);
  EXPECT_EQ(Coords(target.get()).X, 15.0);
  // Something that is no keyframe passes as null: next is then missing.
  ComPtr<IUnknown> list = MakeLongList({}).query<IUnknown>();
  EXPECT_EQ(kx->Interpolate(nullptr, &scene, ObjectArg(target.get()), kSpeed, 1, list.get(), nullptr,
                            nullptr),
            E_INVALIDARG);
}

// ---- Interpolate outline ---------------------------------------------------------------

class InterpolateOutline : public TestKeyframeFixture {
 protected:
  void SetUp() override {
    TestKeyframeFixture::SetUp();
    next = ObCreate<IKeyframe>(CLSID_TestKeyframe);
    ASSERT_TRUE(next);
    keyframe->SetTimeStamp(10);
    next->SetTimeStamp(20);
    keyframe->SetLongValue(kCount, 0);
    next->SetLongValue(kCount, 100);
    keyframe->SetDoubleValue(kSpeed, 1);
    next->SetDoubleValue(kSpeed, 3);
    keyframe->SetPointValue(kPosition, MakePoint(0, 0, 0).get());
    next->SetPointValue(kPosition, MakePoint(10, 0, 0).get());
    target = MakePoint(-99, -99, -99);
  }
  void TearDown() override {
    // The derived members go first, then the base fixture drops its keyframe and ends the common
    // part.
    next = nullptr;
    target = nullptr;
    TestKeyframeFixture::TearDown();
  }
  // Leaving out before and after passes null neighbours, which makes the segment a simple one.
  HRESULT Run(LONG property, double time, IKeyframe* nextKeyframe, IKeyframe* before = nullptr,
              IKeyframe* after = nullptr) {
    return keyframe->Interpolate(&scene, ObjectArg(target.get()), property, time, nextKeyframe,
                                 before, after);
  }
  // Exact comparison is fine here, since -99 is stored and read back without arithmetic.
  bool Untouched() { return Coords(target.get()) == (WKSPointZ{-99, -99, -99}); }

  ComPtr<IKeyframe> next;
  ComPtr<IGeoPoint> target;
  StubScene scene;
};

TEST_F(InterpolateOutline, ChecksComeInTheirOrder) {
  ComPtr<IKeyframe> other = ObCreate<IKeyframe>(CLSID_OtherTestKeyframe);
  ASSERT_TRUE(other);
  // Given the same time stamp as next, so it is refused for its class and not for its time.
  other->SetTimeStamp(20);
  // A point that has been given no coordinates: the right kind of object, but one that cannot take
  // values, which gives S_FALSE and not an error.
  ComPtr<IGeoPoint> empty = ObCreate<IGeoPoint>(CLSID_PointGeometry);
  ComPtr<IUnknown> notATarget = MakeLongList({}).query<IUnknown>();
  VARIANT wrongType;
  VariantInit(&wrongType);
  wrongType.vt = VT_I4;

  struct Case {
    const char* what;
    // Wrapping the call delays it until the loop, so the target can be checked right after each
    // one. The lambdas capture locals by reference and must not outlive this test.
    std::function<HRESULT()> call;
    HRESULT expected;
  };
  // Times 9.999 and 20.001 fall just outside the segment from 10 to 20. A time outside it is an
  // ordinary S_FALSE, while wrong arguments give E_INVALIDARG. Where a case breaks several rules,
  // its result shows which check comes first.
  const Case cases[] = {
      {"property -1", [&] { return Run(-1, 15, next.get()); }, E_INVALIDARG},
      {"property 8", [&] { return Run(8, 15, next.get()); }, E_INVALIDARG},
      {"not VT_UNKNOWN",
       [&] { return keyframe->Interpolate(&scene, wrongType, kSpeed, 15, next.get(), nullptr, nullptr); },
       E_INVALIDARG},
      // A bad index is reported before the time is looked at.
      {"bad index before time", [&] { return Run(8, 5, next.get()); }, E_INVALIDARG},
      {"before own time", [&] { return Run(kSpeed, 9.999, next.get()); }, S_FALSE},
      // The time comes before the object: no object is needed to say S_FALSE.
      {"before own time, no object",
       [&] { return keyframe->Interpolate(nullptr, ObjectArg(nullptr), kSpeed, 5, nullptr, nullptr, nullptr); },
       S_FALSE},
      {"null object",
       [&] { return keyframe->Interpolate(&scene, ObjectArg(nullptr), kSpeed, 15, next.get(), nullptr, nullptr); },
       E_INVALIDARG},
      {"object of the wrong kind",
       [&] { return keyframe->Interpolate(&scene, ObjectArg(notATarget.get()), kSpeed, 15, next.get(), nullptr, nullptr); },
       E_INVALIDARG},
      {"no scene",
       [&] { return keyframe->Interpolate(nullptr, ObjectArg(target.get()), kSpeed, 15, next.get(), nullptr, nullptr); },
       E_INVALIDARG},
      {"object cannot take values",
       [&] { return keyframe->Interpolate(&scene, ObjectArg(empty.get()), kSpeed, 15, next.get(), nullptr, nullptr); },
       S_FALSE},
      {"no next", [&] { return Run(kSpeed, 15, nullptr); }, E_INVALIDARG},
      {"next of another class", [&] { return Run(kSpeed, 15, other.get()); }, E_INVALIDARG},
      {"after next's time", [&] { return Run(kSpeed, 20.001, next.get()); }, S_FALSE},
      {"before of another class", [&] { return Run(kPosition, 15, next.get(), other.get()); }, E_INVALIDARG},
      {"after of another class", [&] { return Run(kPosition, 15, next.get(), nullptr, other.get()); }, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), c.expected) << c.what;
    // The target is shared and not reset, so the first case that writes to it makes the later ones
    // fail here too; look at the first failure reported.
    EXPECT_TRUE(Untouched()) << c.what;
  }
}

TEST_F(InterpolateOutline, InactivePropertiesAreLeftAlone) {
  ASSERT_EQ(keyframe->SetPropertyActive(kSpeed, VARIANT_FALSE), S_OK);
  // Own flag FALSE: S_OK before the object or next is examined.
  EXPECT_EQ(keyframe->Interpolate(nullptr, ObjectArg(nullptr), kSpeed, 15, nullptr, nullptr, nullptr),
            S_OK);
  // The same answer with complete arguments: an inactive property is skipped, not refused, and
  // S_OK therefore does not prove that something was written.
  EXPECT_EQ(Run(kSpeed, 15, next.get()), S_OK);
  EXPECT_TRUE(Untouched());
  // Next's flag FALSE: S_OK, nothing written.
  ASSERT_EQ(next->SetPropertyActive(kCount, VARIANT_FALSE), S_OK);
  // The count is still active in this keyframe, so next's flag alone stops the write. Both ends of
  // a segment must have the property active.
  EXPECT_EQ(Run(kCount, 15, next.get()), S_OK);
  EXPECT_TRUE(Untouched());
}

struct FractionCase {
  LONG property;
  double time;
  double x;
};

// Speed at 15: the fraction is 0.5, giving 1 + 2 * 0.5 = 2. Count at 12.55: the fraction is 0.255,
// giving 25.5, which is cut to 25; rounding to the nearest would give 26. Both ends of the segment
// belong to it, so 10 and 20 themselves give a value.
TEST_F(InterpolateOutline, WritesTheValueAtTheFraction) {
  const FractionCase cases[] = {
      {kSpeed, 10, 1},   {kSpeed, 15, 2},  {kSpeed, 20, 3},  // 20: next's own value (s = 1)
      {kCount, 12.55, 25}, {kCount, 20, 100},                // linear, then truncated
  };
  for (const FractionCase& c : cases) {
    // Reset for each case, so a call that writes nothing cannot pass on the value left by the one
    // before.
    target->PutX(-99);
    EXPECT_EQ(Run(c.property, c.time, next.get()), S_OK);
    EXPECT_NEAR(Coords(target.get()).X, c.x, 1e-9) << "property " << c.property << " at " << c.time;
  }
}

TEST_F(InterpolateOutline, NextEqualToThisWritesTheOwnValue) {
  // Both ends now have the time stamp 10, so only time 10 itself is inside the segment. There the
  // zero span gives the fraction 0, and the keyframe's own value is written.
  EXPECT_EQ(Run(kSpeed, 500, keyframe.get()), S_FALSE);  // still after next's (own) time
  EXPECT_EQ(Run(kSpeed, 10, keyframe.get()), S_OK);
  EXPECT_EQ(Coords(target.get()).X, 1.0);
  EXPECT_EQ(Run(kPosition, 10, keyframe.get()), S_OK);
  EXPECT_EQ(Coords(target.get()), (WKSPointZ{0, 0, 0}));
}

// Time stamps closer than 1e-7: f = 0, the start value, never a division by ~0.
TEST_F(InterpolateOutline, NearlyEqualTimeStampsWriteTheStartValue) {
  ASSERT_EQ(next->SetTimeStamp(10 + 5e-8), S_OK);
  // The time equals next's stamp, so a plain division would give the fraction 1 and the speed 3.
  // Below the threshold the start value 1 is written instead.
  EXPECT_EQ(Run(kSpeed, 10 + 5e-8, next.get()), S_OK);
  EXPECT_EQ(Coords(target.get()).X, 1.0);
}

// A property that is never interpolated is written from this keyframe before next is
// looked at, even with no next at all.
TEST_F(InterpolateOutline, SwitchedPropertyNeedsNoNext) {
  ASSERT_EQ(keyframe->SetBooleanValue(kEnabled, VARIANT_FALSE), S_OK);
  // Time 1000 is far beyond the fixture's segment, yet no end is checked because no next is
  // passed. X changes from -99 to 0, the value of VARIANT_FALSE, so the write did happen.
  EXPECT_EQ(Run(kEnabled, 1000, nullptr), S_OK);
  EXPECT_EQ(Coords(target.get()).X, 0.0);
}

// Null neighbours stand for this keyframe and next: a simple segment, interpolated
// linearly; a real neighbour makes the point property follow the spline, told which
// end of the sequence it is at.
TEST_F(InterpolateOutline, SegmentNeighboursChooseLinearOrSpline) {
  // The neighbours keep their initial time stamps. They contribute positions only; the expected
  // values use just the segment's own times 10 and 20.
  ComPtr<IKeyframe> before = ObCreate<IKeyframe>(CLSID_TestKeyframe);
  ComPtr<IKeyframe> after = ObCreate<IKeyframe>(CLSID_TestKeyframe);
  before->SetPointValue(kPosition, MakePoint(-10, 10, 0).get());
  after->SetPointValue(kPosition, MakePoint(10, 10, 5).get());
  const WKSPointZ vBefore{-10, 10, 0}, v0{0, 0, 0}, v1{10, 0, 0}, vAfter{10, 10, 5};
  // Computes the expected point straight from BezierPoint, so the cases test which points and
  // flags the keyframe passes on, not the curve formula. Time 12.5 is a quarter of the way.
  auto spline = [&](const WKSPointZ& prev, const WKSPointZ& nextPoint, bool noPrevious,
                    bool noNext) {
    return stratix::BezierPoint(prev, v0, v1, nextPoint, noPrevious, noNext, 10, 20, 12.5);
  };
  struct Case {
    const char* what;
    IKeyframe* before;
    IKeyframe* after;
    WKSPointZ expected;
  };
  // 2.5 is the linear value, 10 * 0.25. The spline with both flags set would give the eased
  // 2.40625, so the first two cases show that a simple segment bypasses it. Passing the segment's
  // own ends as neighbours counts the same as passing null. A missing neighbour on one side is
  // replaced by that end's point, with its flag set to true.
  const Case cases[] = {
      {"no neighbours", nullptr, nullptr, {2.5, 0, 0}},
      {"explicit ends", keyframe.get(), next.get(), {2.5, 0, 0}},
      {"both neighbours", before.get(), after.get(), spline(vBefore, vAfter, false, false)},
      {"first segment", nullptr, after.get(), spline(v0, vAfter, true, false)},
      {"last segment", before.get(), nullptr, spline(vBefore, v1, false, true)},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run(kPosition, 12.5, next.get(), c.before, c.after), S_OK) << c.what;
    const WKSPointZ got = Coords(target.get());
    EXPECT_NEAR(got.X, c.expected.X, 1e-9) << c.what;
    EXPECT_NEAR(got.Y, c.expected.Y, 1e-9) << c.what;
    EXPECT_NEAR(got.Z, c.expected.Z, 1e-9) << c.what;
  }
  // Other properties stay linear with neighbours.
  ASSERT_EQ(Run(kSpeed, 12.5, next.get(), before.get(), after.get()), S_OK);
  // 1 + (3 - 1) * 0.25 = 1.5, with the same neighbours that bent the position.
  EXPECT_EQ(Coords(target.get()).X, 1.5);
}

TEST_F(InterpolateOutline, ObjectChangedHookIsReported) {
  // Starts as TRUE so that the FALSE expected before the first Interpolate must have been written.
  // Interpolating the position then turns the answer to TRUE.
  VARIANT_BOOL changed = VARIANT_TRUE;
  ASSERT_EQ(keyframe->GetObjectChanged(&changed), S_OK);
  EXPECT_EQ(changed, VARIANT_FALSE);
  ASSERT_EQ(Run(kPosition, 15, next.get()), S_OK);
  ASSERT_EQ(keyframe->GetObjectChanged(&changed), S_OK);
  EXPECT_EQ(changed, VARIANT_TRUE);
  EXPECT_EQ(keyframe->GetObjectChanged(nullptr), E_POINTER);
}

// ---- IClone -------------------------------------------------------------------------------

TEST_F(TestKeyframeFixture, CloneCopiesValuesAndCommonStateWithoutSharingObjects) {
  keyframe->SetLongValue(kCount, 4);
  keyframe->SetEnumValue(kMode, 2);
  keyframe->SetDoubleValue(kSpeed, 8.25);
  keyframe->SetBooleanValue(kEnabled, VARIANT_FALSE);
  keyframe->SetPointValue(kPosition, MakePoint(1, 2, 3).get());
  keyframe->SetColorValue(kTint, MakeColor(0x00FF00).get());
  keyframe->SetTimeStamp(42);
  BString name(u"Noon");
  keyframe->SetName(name);
  keyframe->SetPropertyActive(kBounds, VARIANT_FALSE);

  ComPtr<IClone> source = keyframe.query<IClone>();
  ComPtr<IClone> copy;
  ASSERT_EQ(source->Clone(copy.put()), S_OK);
  // The flag begins as the opposite of the first expected answer, and the expected answers
  // alternate from there, so each call has to write its result.
  VARIANT_BOOL flag = VARIANT_FALSE;
  ASSERT_EQ(source->IsEqual(copy.get(), &flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  // Identity means the same object, not equal values: the fresh copy is equal but not identical,
  // while the source compared with itself is identical.
  ASSERT_EQ(source->IsIdentical(copy.get(), &flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
  ASSERT_EQ(source->IsIdentical(source.get(), &flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);

  ComPtr<IKeyframe> clone = copy.query<IKeyframe>();
  double time = 0;
  clone->GetTimeStamp(&time);
  EXPECT_EQ(time, 42.0);
  BSTR text = nullptr;
  clone->GetName(&text);
  EXPECT_EQ(TakeText(text), u"Noon");
  // Index 5, kBounds, is missing: the flag switched off in the source travelled with the copy.
  EXPECT_EQ(ActiveProperties(clone.get()), (std::vector<LONG>{0, 1, 2, 3, 4, 6, 7}));

  // Changing the clone's point does not change the source, and makes them unequal.
  clone->SetPointValue(kPosition, MakePoint(9, 9, 9).get());
  ComPtr<IGeoPoint> point;
  keyframe->GetPointValue(kPosition, point.put());
  EXPECT_EQ(Coords(point.get()), (WKSPointZ{1, 2, 3}));
  // The flag still holds TRUE from the identity check, so FALSE here is a new answer. The setter
  // call on the clone changed one value, which is enough to make the two unequal.
  ASSERT_EQ(source->IsEqual(copy.get(), &flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
}

TEST_F(TestKeyframeFixture, EqualityIgnoresNameTimeAndFlags) {
  // Two new keyframes of one class hold the same property values, so the changes to time stamp,
  // name and flag are the only differences at the first comparison.
  ComPtr<IKeyframe> other = ObCreate<IKeyframe>(CLSID_TestKeyframe);
  other->SetTimeStamp(3);
  BString name(u"Other");
  other->SetName(name);
  other->SetPropertyActive(0, VARIANT_FALSE);
  VARIANT_BOOL equal = VARIANT_FALSE;
  ASSERT_EQ(keyframe.query<IClone>()->IsEqual(other.query<IClone>().get(), &equal), S_OK);
  EXPECT_EQ(equal, VARIANT_TRUE);
  // A single differing property value is enough to end the equality.
  other->SetLongValue(kLevel, 1);
  ASSERT_EQ(keyframe.query<IClone>()->IsEqual(other.query<IClone>().get(), &equal), S_OK);
  EXPECT_EQ(equal, VARIANT_FALSE);
}

TEST_F(TestKeyframeFixture, CloneOperationsNeedAKeyframeOfTheSameClass) {
  ComPtr<IClone> clone = keyframe.query<IClone>();
  ComPtr<IClone> otherClass = ObCreate<IClone>(CLSID_OtherTestKeyframe);
  ComPtr<IClone> point = MakePoint(1, 2, 3).query<IClone>();  // answers IClone, is no keyframe
  ASSERT_TRUE(otherClass && point);
  // A marker value: reading 77 back after the loop shows that the refused Assign calls changed
  // nothing.
  keyframe->SetLongValue(kCount, 77);
  VARIANT_BOOL flag = 5;
  for (IClone* wrong : {static_cast<IClone*>(nullptr), otherClass.get(), point.get()}) {
    EXPECT_EQ(clone->Assign(wrong), E_INVALIDARG);
    EXPECT_EQ(clone->IsEqual(wrong, &flag), E_INVALIDARG);
  }
  // IsEqual leaves its out-value alone when the other object is refused. IsIdentical differs, as
  // checked below, so a caller cannot rely on one rule for both.
  EXPECT_EQ(flag, 5);
  LONG count = 0;
  keyframe->GetLongValue(kCount, &count);
  EXPECT_EQ(count, 77);
  EXPECT_EQ(clone->IsEqual(clone.get(), nullptr), E_POINTER);
  EXPECT_EQ(clone->Clone(nullptr), E_POINTER);
  EXPECT_EQ(clone->IsIdentical(clone.get(), nullptr), E_POINTER);
  // Set to TRUE first, so the FALSE read after the refused call must come from IsIdentical itself.
  flag = VARIANT_TRUE;
  EXPECT_EQ(clone->IsIdentical(nullptr, &flag), E_INVALIDARG);
  EXPECT_EQ(flag, VARIANT_FALSE);  // set FALSE before the argument is checked
  EXPECT_EQ(clone->Assign(clone.get()), S_OK);  // onto itself: nothing changes
  keyframe->GetLongValue(kCount, &count);
  EXPECT_EQ(count, 77);
}

}  // namespace
}  // namespace keyframe_test
