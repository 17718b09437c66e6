// IClone rules of the value classes: copies are equal and independent, Assign accepts
// only an object of the same class, identity is the object's.
#include "obcore_support.h"

#include <functional>

namespace obcore_test {
namespace {

// clsid is a reference, so it must name a constant that outlives the table. change gets a plain
// IUnknown and queries for the interface of its own class, which lets the tests treat all rows
// alike.
struct ValueClass {
  const char* name;
  const CLSID& clsid;
  // Gives the object a value different from a new object's.
  std::function<void(IUnknown*)> change;
};

// Both table tests below loop over these rows, so a new value class is covered by adding one. Its
// change must produce a value that IsEqual tells apart from a new object's, or
// CopiesAreEqualAndIndependent fails.
const ValueClass kValueClasses[] = {
    {"point", CLSID_PointGeometry,
     [](IUnknown* o) { com_query<IGeoPoint>(o)->PutCoords(1, 2); }},
    {"envelope", CLSID_EnvelopeGeometry,
     [](IUnknown* o) { com_query<IGeoEnvelope>(o)->PutCoords(0, 0, 1, 1); }},
    {"vector", CLSID_Vector3DGeometry,
     [](IUnknown* o) { com_query<IGeoVector3D>(o)->PutComponents(1, 2, 3); }},
    {"colour", CLSID_RgbColor, [](IUnknown* o) { com_query<IHostColor>(o)->PutRGB(0x102030); }},
    {"uid", CLSID_UidObject,
     [](IUnknown* o) {
       com_query<IUidObjectInit>(o)->SetGuid(make_guid("0A0B0C0D-1111-2222-3333-444455556666"), 3);
     }},
    {"polyline", CLSID_PolylineGeometry,
     [](IUnknown* o) {
       // A new polyline has no points, so one added point is enough to make it differ.
       ComPtr<IGeoPoint> p = ObCreate<IGeoPoint>(CLSID_PointGeometry);
       p->PutCoords(4, 5);
       com_query<IGeoPointCollection>(o)->AddPoint(p.get());
     }},
};

bool Equal(IClone* a, IClone* b) {
  // Starts as false, so a call that fails without writing a result reads as unequal besides
  // failing the check.
  VARIANT_BOOL equal = 0;
  EXPECT_EQ(a->IsEqual(b, &equal), S_OK);
  return equal == VARIANT_TRUE;
}

TEST(Clone, CopiesAreEqualAndIndependent) {
  for (const ValueClass& c : kValueClasses) {
    SCOPED_TRACE(c.name);
    ComPtr<IClone> original = Make<IClone>(c.clsid);
    ComPtr<IClone> fresh = Make<IClone>(c.clsid);
    EXPECT_TRUE(Equal(original.get(), fresh.get()));  // new objects (empty ones too) are equal
    c.change(original.get());
    // Without this check the later comparisons would prove nothing, since a change with no effect
    // would leave all the objects equal.
    EXPECT_FALSE(Equal(original.get(), fresh.get()));

    ComPtr<IClone> copy;
    ASSERT_EQ(original->Clone(copy.put()), S_OK);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(Equal(original.get(), copy.get()));
    // Preset to the opposite of the expected answer, so a call that writes nothing is caught. The
    // same flag is then FALSE when TRUE is expected.
    VARIANT_BOOL identical = VARIANT_TRUE;
    EXPECT_EQ(original->IsIdentical(copy.get(), &identical), S_OK);
    EXPECT_EQ(identical, VARIANT_FALSE);
    EXPECT_EQ(original->IsIdentical(original.get(), &identical), S_OK);
    EXPECT_EQ(identical, VARIANT_TRUE);

    ASSERT_EQ(fresh->Assign(original.get()), S_OK);
    EXPECT_TRUE(Equal(fresh.get(), original.get()));
    // Giving the original a new object's value again leaves the copy and the assigned
    // object with the value they took.
    ComPtr<IClone> anotherNew = Make<IClone>(c.clsid);
    // Assign serves as the reset because it works for every row, while a way to clear the value
    // would differ from class to class.
    ASSERT_EQ(original->Assign(anotherNew.get()), S_OK);
    EXPECT_TRUE(Equal(original.get(), anotherNew.get()));
    EXPECT_FALSE(Equal(fresh.get(), original.get()));
    EXPECT_FALSE(Equal(copy.get(), original.get()));
    // Assigning an object to itself must be accepted, not refused.
    EXPECT_EQ(original->Assign(original.get()), S_OK);
  }
}

// Takes each ordered pair of different classes, 6 * 5 = 30, because Assign and IsEqual are
// implemented by the target and must refuse in both directions.
TEST(Clone, OtherClassesAreNotAssignedOrEqual) {
  for (const ValueClass& a : kValueClasses) {
    for (const ValueClass& b : kValueClasses) {
      if (&a == &b) continue;
      SCOPED_TRACE(std::string(a.name) + " <- " + b.name);
      ComPtr<IClone> target = Make<IClone>(a.clsid);
      ComPtr<IClone> source = Make<IClone>(b.clsid);
      EXPECT_EQ(target->Assign(source.get()), E_INVALIDARG);
      // Comparing with another class is a valid question whose answer is no: Equal also checks
      // that the call returned S_OK.
      EXPECT_FALSE(Equal(target.get(), source.get()));
    }
  }
}

TEST(Clone, NullArguments) {
  ComPtr<IClone> point = Make<IClone>(CLSID_PointGeometry);
  // Starts as TRUE to show that IsEqual with a null object writes FALSE even though it returns an
  // error.
  VARIANT_BOOL flag = VARIANT_TRUE;
  EXPECT_EQ(point->Clone(nullptr), E_POINTER);
  // The two codes separate the roles: E_INVALIDARG for a missing input object, E_POINTER for a
  // missing place to put the result.
  EXPECT_EQ(point->Assign(nullptr), E_INVALIDARG);
  EXPECT_EQ(point->IsEqual(nullptr, &flag), E_INVALIDARG);
  EXPECT_EQ(flag, VARIANT_FALSE);
  EXPECT_EQ(point->IsEqual(point.get(), nullptr), E_POINTER);
  EXPECT_EQ(point->IsIdentical(point.get(), nullptr), E_POINTER);
}

TEST(Clone, PointCopyKeepsCoordinatesAndZAwareness) {
  ComPtr<IGeoPoint> point = Make<IGeoPoint>(CLSID_PointGeometry);
  VARIANT_BOOL flag = VARIANT_TRUE;
  point->IsEmpty(&flag);
  EXPECT_EQ(flag, VARIANT_TRUE);
  point.query<IGeoZAware>()->GetZAware(&flag);
  EXPECT_EQ(flag, VARIANT_FALSE);
  point->PutCoords(1, 2);
  point->PutZ(3);
  // Set after PutZ, so turning awareness on must keep the z value already stored.
  point.query<IGeoZAware>()->SetZAware(VARIANT_TRUE);
  ComPtr<IClone> copy;
  ASSERT_EQ(point.query<IClone>()->Clone(copy.put()), S_OK);
  ComPtr<IGeoPoint> copied = copy.query<IGeoPoint>();
  double x, y, z;
  copied->QueryCoords(&x, &y);
  copied->GetZ(&z);
  EXPECT_EQ((WKSPointZ{x, y, z}), (WKSPointZ{1, 2, 3}));
  // flag still holds FALSE from the check on the new point, so TRUE can only come from the copy.
  copy.query<IGeoZAware>()->GetZAware(&flag);
  EXPECT_EQ(flag, VARIANT_TRUE);
}

}  // namespace
}  // namespace obcore_test
