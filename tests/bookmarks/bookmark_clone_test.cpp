// IClone of the bookmark: Clone, Assign, IsEqual with its target tolerance and NaN rules,
// IsIdentical.
#include "bookmarks_support.h"

#include "stratix/interfaces/classes.h"

#include <cmath>
#include <ostream>

namespace bookmark_test {
namespace {

using BookmarkClone = BookmarkTest;

// A failed clone is recorded without stopping the test, so null can come back and a caller that
// goes on to use the copy should check it first.
ComPtr<IClone> CloneOf(IUnknown* object) {
  ComPtr<IClone> copy;
  EXPECT_EQ(As<IClone>(object)->Clone(copy.put()), S_OK);
  return copy;
}

// The answer starts at 42, which is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a
// comparison that succeeds without writing it is caught. The first argument is the object asked,
// so swapping the two tests the other direction.
bool Equal(IUnknown* a, IUnknown* b) {
  VARIANT_BOOL equal = 42;
  EXPECT_EQ(As<IClone>(a)->IsEqual(As<IClone>(b).get(), &equal), S_OK);
  EXPECT_TRUE(equal == VARIANT_TRUE || equal == VARIANT_FALSE);
  return equal == VARIANT_TRUE;
}

TEST_F(BookmarkClone, ArgumentChecks) {
  ComPtr<IClone> clone = As<IClone>(NewBookmark().get());
  VARIANT_BOOL answer = 42;
  EXPECT_EQ(clone->Clone(nullptr), E_POINTER);
  EXPECT_EQ(clone->Assign(nullptr), E_INVALIDARG);
  EXPECT_EQ(clone->IsEqual(clone.get(), nullptr), E_POINTER);
  EXPECT_EQ(clone->IsEqual(nullptr, &answer), E_INVALIDARG);
  EXPECT_EQ(clone->IsIdentical(clone.get(), nullptr), E_POINTER);
  EXPECT_EQ(clone->IsIdentical(nullptr, &answer), E_INVALIDARG);
  // The answer was 42 before the calls, so a refused comparison still writes VARIANT_FALSE. A
  // caller that ignores the result code then reads "not equal".
  EXPECT_EQ(answer, VARIANT_FALSE);
  // Another class's clone cannot be read as a bookmark.
  ComPtr<IClone> point = As<IClone>(MakePoint({0, 0, 0}).get());
  // The argument is a valid object of another class. It is refused as a bad argument, not reported
  // as merely unequal.
  EXPECT_EQ(clone->Assign(point.get()), E_INVALIDARG);
  EXPECT_EQ(clone->IsEqual(point.get(), &answer), E_INVALIDARG);
}

// A bookmark that never held an ortho view has a NaN min x, which is equal to nothing:
// not even its own clone.
TEST_F(BookmarkClone, NeverOrthoIsNeverEqual) {
  ComPtr<IBookmark3D> a = NewBookmark();
  ComPtr<IBookmark3D> b = NewBookmark();
  EXPECT_FALSE(Equal(a.get(), b.get()));
  // Even the same object on both sides is unequal, so a shortcut that compares pointers first
  // would change the result.
  EXPECT_FALSE(Equal(a.get(), a.get()));
  ComPtr<IClone> copy = CloneOf(a.get());
  EXPECT_FALSE(Equal(a.get(), copy.get()));

  // Capturing one extent into both gives each a real min x of 0, and from then on the comparison
  // can succeed in both directions.
  ComPtr<ICamera3> ortho = OrthoCamera({0, 0, 0, 10, 10, 1});
  ASSERT_EQ(a->CaptureCamera(ortho.get()), S_OK);
  ASSERT_EQ(As<IBookmark3D>(copy.get())->CaptureCamera(ortho.get()), S_OK);
  EXPECT_TRUE(Equal(a.get(), copy.get()));
  EXPECT_TRUE(Equal(CloneOf(a.get()).get(), a.get()));
}

struct EqualCase {
  const char* what;
  // Values 0 to 7 are property indexes. 17 is not a property: it selects the min x of the extent,
  // while 7 changes its max z.
  LONG index;  // property changed in the second bookmark
  // For index 1 this is an offset added to the target's x of 10. For the others it replaces the
  // value.
  double value;
  bool equal;
};

// What differs, in the test names and failure messages (not the bytes of the case).
void PrintTo(const EqualCase& c, std::ostream* os) { *os << c.what; }

class BookmarkIsEqual : public BookmarkTest, public ::testing::WithParamInterface<EqualCase> {};

// Builds two equal keyframes, changes one value in the second and compares in both directions,
// since the answer must not depend on which object is asked.
TEST_P(BookmarkIsEqual, ComparesBothProjectionsValues) {
  const EqualCase c = GetParam();
  // Azimuth to view angle are 1 to 5, at indexes 2 to 6. The extent has to be set although the
  // projection is perspective: without it min x would be NaN and no pair could be equal.
  auto make = [] {
    ComPtr<IKeyframe> k = PerspectiveKeyframe({{10, 20, 30}, 1, 2, 3, 4, 5});
    k->SetEnvelopeValue(7, MakeEnvelope({0, 0, 0, 8, 8, 1}).get());
    return k;
  };
  ComPtr<IKeyframe> a = make();
  ComPtr<IKeyframe> b = make();
  // Name, time stamp and flags are never compared.
  BString name(u"other");
  b->SetName(name);
  b->SetTimeStamp(99);
  b->SetPropertyActive(2, VARIANT_FALSE);
  // Confirms the starting point, so that a later "not equal" can only come from the one value
  // changed below.
  ASSERT_TRUE(Equal(a.get(), b.get()));

  if (c.index == 0) b->SetEnumValue(0, static_cast<LONG>(c.value));
  if (c.index == 1) b->SetPointValue(1, MakePoint({10 + c.value, 20, 30}).get());
  if (c.index >= 2 && c.index <= 6) b->SetDoubleValue(c.index, c.value);
  if (c.index == 7) b->SetEnvelopeValue(7, MakeEnvelope({0, 0, 0, 8, 8, c.value}).get());
  if (c.index == 17) b->SetEnvelopeValue(7, MakeEnvelope({c.value, 0, 0, 8, 8, 1}).get());
  EXPECT_EQ(Equal(a.get(), b.get()), c.equal) << c.what;
  EXPECT_EQ(Equal(b.get(), a.get()), c.equal) << c.what;
}

// Only the target has a tolerance, with its limit somewhere between 0.0009 and 0.002. The others
// are exact: azimuth 1.0000001 against 1 is a difference. NaN in the target passes, as when only a
// gap above the limit is rejected, but NaN in the view angle or min x makes the two unequal.
INSTANTIATE_TEST_SUITE_P(
    Fields, BookmarkIsEqual,
    ::testing::Values(EqualCase{"projection", 0, 2, false},
                      EqualCase{"target 0.0005 apart", 1, 0.0005, true},
                      EqualCase{"target 0.0009 apart", 1, 0.0009, true},
                      EqualCase{"target 0.002 apart", 1, 0.002, false},
                      EqualCase{"target NaN", 1, NAN, true},
                      EqualCase{"azimuth", 2, 1.0000001, false},
                      EqualCase{"inclination", 3, 0, false},
                      EqualCase{"roll", 4, -3, false},
                      EqualCase{"distance", 5, 4.5, false},
                      EqualCase{"view angle", 6, NAN, false},
                      EqualCase{"ortho max z", 7, 1.5, false},
                      EqualCase{"ortho min x NaN", 17, NAN, false}));

// Equality compares values and identity compares objects, so a fresh clone passes the first and
// fails the second. The extent is set, which equality needs.
TEST_F(BookmarkClone, CloneIsEqualNotIdenticalAndIndependent) {
  ComPtr<IKeyframe> source = OrthoKeyframe({0, 0, 0, 4, 4, 4}, 3);
  source->SetPointValue(1, MakePoint({1, 2, 3}).get());
  ComPtr<IClone> copy = CloneOf(source.get());
  ASSERT_TRUE(copy);
  EXPECT_TRUE(As<IBookmark3D>(copy.get()));
  EXPECT_TRUE(Equal(source.get(), copy.get()));

  VARIANT_BOOL identical = VARIANT_FALSE;
  ComPtr<IClone> self = As<IClone>(source.get());
  EXPECT_EQ(self->IsIdentical(self.get(), &identical), S_OK);
  EXPECT_EQ(identical, VARIANT_TRUE);
  // The variable still holds VARIANT_TRUE from the call above, so reading VARIANT_FALSE proves
  // that this call wrote it.
  EXPECT_EQ(self->IsIdentical(copy.get(), &identical), S_OK);
  EXPECT_EQ(identical, VARIANT_FALSE);

  // Writes to the copy and reads the source. A target point shared between the two would show up
  // here as (9, 9, 9).
  As<IKeyframe>(copy.get())->SetPointValue(1, MakePoint({9, 9, 9}).get());
  ExpectNear({1, 2, 3}, PointValue(source.get(), 1), 0);
}

// Unlike CreateKeyframe, which sets flags by projection, Assign takes over the source's flags
// exactly as they are.
TEST_F(BookmarkClone, AssignCopiesEverythingIncludingFlagsAndTime) {
  ComPtr<IKeyframe> source = PerspectiveKeyframe({{4, 5, 6}, 7, 8, 9, 10, 11}, 6.5);
  source->SetEnvelopeValue(7, MakeEnvelope({1, 1, 1, 2, 2, 2}).get());
  BString name(u"Source");
  source->SetName(name);
  source->SetActiveProperties(MakeLongList({1, 3}).get());

  // Starts with the other projection and another extent, so each value that matches afterwards has
  // been overwritten by the assignment.
  ComPtr<IKeyframe> target = OrthoKeyframe({50, 50, 50, 60, 60, 60});
  ASSERT_EQ(As<IClone>(target.get())->Assign(As<IClone>(source.get()).get()), S_OK);
  EXPECT_TRUE(Equal(source.get(), target.get()));
  // Flags, time and name need checks of their own, because IsEqual ignores all three.
  EXPECT_EQ(ActiveProperties(target.get()), (std::vector<LONG>{1, 3}));
  double time = 0;
  target->GetTimeStamp(&time);
  EXPECT_EQ(time, 6.5);
  BString got;
  target->GetName(&got);
  EXPECT_EQ(got.utf8(), "Source");
  // Assigning a bookmark to itself changes nothing.
  ASSERT_EQ(As<IClone>(target.get())->Assign(As<IClone>(target.get()).get()), S_OK);
  // Clearing the target's flags before copying would lose them when source and target are the same
  // object.
  EXPECT_EQ(ActiveProperties(target.get()), (std::vector<LONG>{1, 3}));
}

}  // namespace
}  // namespace bookmark_test
