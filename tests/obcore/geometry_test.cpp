// The geometry classes' behaviour that the library relies on.
#include "obcore_support.h"

#include "support/geometry.h"

#include <cmath>
#include <numbers>

namespace obcore_test {
namespace {

using test_support::RectBox;

// The envelope's x-y rectangle against the expected one (z bounds not looked at).
void ExpectRect(IGeoEnvelope* e, const BoundingBox& expected) {
  // EXPECT_DOUBLE_EQ allows a few units in the last place, so rounding in Offset or Expand does
  // not fail the comparison.
  BoundingBox b;
  EXPECT_EQ(e->QueryCoords(&b.xmin, &b.ymin, &b.xmax, &b.ymax), S_OK);
  EXPECT_DOUBLE_EQ(b.xmin, expected.xmin);
  EXPECT_DOUBLE_EQ(b.ymin, expected.ymin);
  EXPECT_DOUBLE_EQ(b.xmax, expected.xmax);
  EXPECT_DOUBLE_EQ(b.ymax, expected.ymax);
}
// IsEmpty must succeed even on an envelope that was never set, so the S_OK check is part of each
// use.
bool Empty(IGeoEnvelope* e) {
  VARIANT_BOOL empty = 0;
  EXPECT_EQ(e->IsEmpty(&empty), S_OK);
  return empty == VARIANT_TRUE;
}

TEST(Envelope, Emptiness) {
  ComPtr<IGeoEnvelope> e = Make<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  EXPECT_TRUE(Empty(e.get()));
  double w = 0;
  EXPECT_EQ(e->GetWidth(&w), S_OK);
  // The width of an empty envelope is NaN, returned with S_OK, so a caller cannot rely on the
  // HRESULT to detect emptiness.
  EXPECT_TRUE(std::isnan(w));
  // The bounds are set one at a time to show that three of the four x-y bounds are not enough.
  e->PutXMin(0);
  e->PutYMin(0);
  e->PutXMax(4);
  EXPECT_TRUE(Empty(e.get()));  // ymax still unset
  e->PutYMax(2);
  EXPECT_FALSE(Empty(e.get()));  // z bounds may stay NaN
  double h = 0;
  e->GetWidth(&w);
  e->GetHeight(&h);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 2);
  // Bounds in the wrong order are not swapped: 5 > 1 makes the envelope empty.
  e->PutCoords(5, 0, 1, 2);  // xmin > xmax
  EXPECT_TRUE(Empty(e.get()));
  // Equal bounds are in order, so zero width and height do not mean empty.
  e->PutCoords(0, 0, 0, 0);  // a single point is a box
  EXPECT_FALSE(Empty(e.get()));
  e->SetEmpty();
  EXPECT_TRUE(Empty(e.get()));
}

TEST(Envelope, OffsetAndExpand) {
  ComPtr<IGeoEnvelope> e = Make<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  e->PutCoords(0, 0, 10, 4);
  // Added to both corners: 0 + 1 and 10 + 1 in x, 0 - 2 and 4 - 2 in y.
  e->Offset(1, -2);
  ExpectRect(e.get(), RectBox(1, -2, 11, 2));
  // With VARIANT_TRUE the arguments are ratios of the size: width 10 * 2 = 20 gives 6 - 10 and 6 +
  // 10, height 4 * 0.5 = 2 gives 0 - 1 and 0 + 1.
  e->Expand(2, 0.5, VARIANT_TRUE);  // about the centre (6, 0)
  ExpectRect(e.get(), RectBox(-4, -1, 16, 1));
  // With VARIANT_FALSE the arguments are distances added to each side: x from -4 - 1 to 16 + 1, y
  // from -1 - 3 to 1 + 3.
  e->Expand(1, 3, VARIANT_FALSE);  // on each side
  ExpectRect(e.get(), RectBox(-5, -4, 17, 4));
  // A negative ratio would turn the box inside out; it is refused and the next check shows the
  // bounds untouched.
  EXPECT_EQ(e->Expand(-1, 1, VARIANT_TRUE), E_INVALIDARG);
  ExpectRect(e.get(), RectBox(-5, -4, 17, 4));

  ComPtr<IGeoEnvelope> empty = Make<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  // Moving or growing an empty envelope succeeds and leaves it empty, so callers need no test of
  // their own first.
  EXPECT_EQ(empty->Offset(1, 1), S_OK);
  EXPECT_EQ(empty->Expand(2, 2, VARIANT_FALSE), S_OK);
  EXPECT_TRUE(Empty(empty.get()));
}

TEST(Envelope, CopyToAndGetCopyCarryAllSixBounds) {
  ComPtr<IGeoEnvelope> e = Make<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  e->PutCoords(1, 2, 3, 4);
  // PutCoords takes only the x-y rectangle, so the z bounds have to be set apart for the copies to
  // carry all six.
  e->PutZMin(-5);
  e->PutZMax(6);
  ComPtr<IGeoEnvelope> target = Make<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  ASSERT_EQ(e->CopyTo(target.get()), S_OK);
  ComPtr<IGeoEnvelope> copy;
  // CopyTo fills an object the caller already has, while GetCopy makes a new one, which must not
  // be the envelope itself.
  ASSERT_EQ(e->GetCopy(copy.put()), S_OK);
  ASSERT_NE(copy.get(), e.get());
  for (IGeoEnvelope* result : {target.get(), copy.get()}) {
    ExpectRect(result, RectBox(1, 2, 3, 4));
    double zmin = 0, zmax = 0;
    result->GetZMin(&zmin);
    result->GetZMax(&zmax);
    EXPECT_EQ(zmin, -5);
    EXPECT_EQ(zmax, 6);
  }
  e->PutXMin(-100);  // copies are independent
  ExpectRect(copy.get(), RectBox(1, 2, 3, 4));
  EXPECT_EQ(e->CopyTo(nullptr), E_INVALIDARG);
  EXPECT_EQ(e->GetCopy(nullptr), E_POINTER);
}

TEST(Envelope, PersistsItsOwnRecordAndChecksTheVersion) {
  ComPtr<IGeoEnvelope> e = Make<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  e->PutCoords(1, 2, 3, 4);
  ComPtr<IPersistStream> persist = e.query<IPersistStream>();
  CLSID clsid{};
  ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_EnvelopeGeometry);
  ComPtr<IStream> stream = MemoryStream();
  // TRUE asks Save to clear the dirty flag, which is why IsDirty answers S_FALSE afterwards.
  ASSERT_EQ(persist->Save(stream.get(), TRUE), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  Bytes bytes = StreamBytes(stream.get());
  // A two-byte version, low byte first, and six bounds of 8 bytes each: 2 + 6 * 8 = 50. Changing
  // this layout makes saved records unreadable.
  ASSERT_EQ(bytes.size(), 50u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[1], 0);

  ComPtr<IGeoEnvelope> loaded = Make<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  ASSERT_EQ(loaded.query<IPersistStream>()->Load(MemoryStream(bytes).get()), S_OK);
  ExpectRect(loaded.get(), RectBox(1, 2, 3, 4));
  double zmin = 0;
  loaded->GetZMin(&zmin);
  // The z bounds were never set, and NaN has to survive the round trip instead of turning into 0.
  EXPECT_TRUE(std::isnan(zmin));

  bytes[0] = 2;  // a version this class does not know
  ComPtr<IGeoEnvelope> other = Make<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  EXPECT_EQ(other.query<IPersistStream>()->Load(MemoryStream(bytes).get()), E_FAIL);
  // The failed load must not leave the envelope partly filled.
  EXPECT_TRUE(Empty(other.get()));
}

// ---- Vectors ----------------------------------------------------------------------
TEST(Vector3D, AzimuthFromNorthTowardsEastAndInclinationAboveThePlane) {
  // Both angles are in radians. Azimuth turns clockwise from north (+y) towards east (+x);
  // inclination is positive upwards.
  struct Case {
    WKSPointZ v;
    double azimuth, inclination;
  };
  // The first four rows go once round the compass. For (1, 1, sqrt(2)) the horizontal length is
  // also sqrt(2), as long as the rise, so the inclination is pi/4. For (0, 2, -2) the drop equals
  // the horizontal length, hence -pi/4.
  const Case cases[] = {
      {{0, 1, 0}, 0, 0},
      {{1, 0, 0}, std::numbers::pi / 2, 0},
      {{0, -1, 0}, std::numbers::pi, 0},
      {{-1, 0, 0}, 3 * std::numbers::pi / 2, 0},
      {{1, 1, std::sqrt(2.0)}, std::numbers::pi / 4, std::numbers::pi / 4},
      {{0, 2, -2}, 0, -std::numbers::pi / 4},
  };
  for (const Case& c : cases) {
    ComPtr<IGeoVector3D> v = Make<IGeoVector3D>(CLSID_Vector3DGeometry);
    v->PutComponents(c.v.X, c.v.Y, c.v.Z);
    double azimuth = -1, inclination = -1;
    v->GetAzimuth(&azimuth);
    v->GetInclination(&inclination);
    EXPECT_NEAR(azimuth, c.azimuth, 1e-12) << c.v.X << "," << c.v.Y << "," << c.v.Z;
    EXPECT_NEAR(inclination, c.inclination, 1e-12);
  }
  // Just west of north lies just below 2*pi, never at it.
  ComPtr<IGeoVector3D> v = Make<IGeoVector3D>(CLSID_Vector3DGeometry);
  // The plain angle here is about -1e-300. Adding 2*pi to it rounds to exactly 2*pi in double
  // precision, which is outside the half-open range from 0 to 2*pi that the two checks demand.
  v->PutComponents(-1e-300, 1, 0);
  double azimuth = -1;
  v->GetAzimuth(&azimuth);
  EXPECT_GE(azimuth, 0);
  EXPECT_LT(azimuth, 2 * std::numbers::pi);
}

TEST(Vector3D, SettingOneAngleKeepsTheOtherAndTheMagnitude) {
  // The values stay inside the ranges that the getters return, azimuth from 0 to below 2*pi and
  // inclination within pi/2 of 0 (1.5 is just under 1.5708). Angles outside them could not be read
  // back unchanged.
  for (double azimuth : {0.0, 0.5, 2.0, 4.0, 6.0}) {
    for (double inclination : {-1.2, 0.0, 0.3, 1.5}) {
      ComPtr<IGeoVector3D> v = Make<IGeoVector3D>(CLSID_Vector3DGeometry);
      // Starts flat and pointing north with length 5, the magnitude that both setters have to
      // keep.
      v->PutComponents(0, 5, 0);
      v->PutAzimuth(azimuth);
      v->PutInclination(inclination);
      double a = 0, i = 0, m = 0;
      v->GetAzimuth(&a);
      v->GetInclination(&i);
      v->GetMagnitude(&m);
      EXPECT_NEAR(a, azimuth, 1e-12);
      EXPECT_NEAR(i, inclination, 1e-12);
      EXPECT_NEAR(m, 5, 1e-12);
      // The first PutAzimuth worked on a flat vector and could not show a lost z component; this
      // one can.
      v->PutAzimuth(azimuth);  // again, now on an inclined vector
      v->GetInclination(&i);
      EXPECT_NEAR(i, inclination, 1e-12);
    }
  }
}

TEST(Vector3D, NormalizeDifferenceAndZero) {
  ComPtr<IGeoPoint> to = Make<IGeoPoint>(CLSID_PointGeometry);
  ComPtr<IGeoPoint> from = Make<IGeoPoint>(CLSID_PointGeometry);
  to->PutCoords(4, 6);
  to->PutZ(12);
  from->PutCoords(1, 2);
  from->PutZ(0);
  ComPtr<IGeoVector3D> v = Make<IGeoVector3D>(CLSID_Vector3DGeometry);
  // The first argument minus the second: (4 - 1, 6 - 2, 12 - 0) = (3, 4, 12), whose length is 13,
  // so Normalize has real work to do.
  ASSERT_EQ(v->ConstructDifference(to.get(), from.get()), S_OK);
  double x, y, z, m;
  v->QueryComponents(&x, &y, &z);
  EXPECT_EQ((WKSPointZ{x, y, z}), (WKSPointZ{3, 4, 12}));
  EXPECT_EQ(v->Normalize(), S_OK);
  v->GetMagnitude(&m);
  EXPECT_NEAR(m, 1, 1e-15);
  EXPECT_EQ(v->ConstructDifference(nullptr, from.get()), E_INVALIDARG);

  ComPtr<IGeoVector3D> zero = Make<IGeoVector3D>(CLSID_Vector3DGeometry);
  // A zero vector has no direction. S_FALSE reports that, and the components stay 0 where a
  // division by the length would give NaN.
  EXPECT_EQ(zero->Normalize(), S_FALSE);
  zero->QueryComponents(&x, &y, &z);
  EXPECT_EQ((WKSPointZ{x, y, z}), (WKSPointZ{0, 0, 0}));
}

// ---- Ray and point collection ------------------------------------------------------------
TEST(Ray, HoldsCopies) {
  ComPtr<IGeoPoint> origin = Make<IGeoPoint>(CLSID_PointGeometry);
  origin->PutCoords(1, 2);
  origin->PutZ(3);
  ComPtr<IGeoVector3D> direction = Make<IGeoVector3D>(CLSID_Vector3DGeometry);
  direction->PutComponents(0, 0, -1);
  ComPtr<IGeoRay> ray = Make<IGeoRay>(CLSID_RayGeometry);
  ASSERT_EQ(ray->SetOrigin(origin.get()), S_OK);
  ASSERT_EQ(ray->SetVector(direction.get()), S_OK);
  // Changing the caller's objects after they were handed over shows whether the ray kept
  // references or copies.
  origin->PutCoords(9, 9);
  direction->PutComponents(9, 9, 9);
  ComPtr<IGeoPoint> o;
  ComPtr<IGeoVector3D> d;
  ASSERT_EQ(ray->GetOrigin(o.put()), S_OK);
  ASSERT_EQ(ray->GetVector(d.put()), S_OK);
  // The returned point is an object other than the one passed in, yet it has the coordinates from
  // before the change.
  EXPECT_NE(o.get(), origin.get());
  double x, y, z;
  o->QueryCoords(&x, &y);
  o->GetZ(&z);
  EXPECT_EQ((WKSPointZ{x, y, z}), (WKSPointZ{1, 2, 3}));
  d->QueryComponents(&x, &y, &z);
  EXPECT_EQ((WKSPointZ{x, y, z}), (WKSPointZ{0, 0, -1}));
  EXPECT_EQ(ray->SetOrigin(nullptr), E_INVALIDARG);
}

TEST(Polyline, HoldsCopiesAndChecksIndices) {
  ComPtr<IGeoPointCollection> line = Make<IGeoPointCollection>(CLSID_PolylineGeometry);
  ComPtr<IGeoPoint> p = Make<IGeoPoint>(CLSID_PointGeometry);
  // The same point object is added three times with different values; a collection that kept
  // references would hold one point three times.
  for (double x : {0.0, 1.0, 2.0}) {
    p->PutCoords(x, 10 * x);
    p->PutZ(-x);
    ASSERT_EQ(line->AddPoint(p.get()), S_OK);
  }
  // Sets only x and y: z is still -2 from the last round of the loop, which is why (7, 7, -2) is
  // expected below.
  p->PutCoords(7, 7);
  ASSERT_EQ(line->UpdatePoint(1, p.get()), S_OK);
  p->PutCoords(8, 8);  // the collection is not tied to the caller's point
  LONG count = 0;
  line->GetPointCount(&count);
  EXPECT_EQ(count, 3);
  ComPtr<IGeoPoint> second;
  ASSERT_EQ(line->GetPoint(1, second.put()), S_OK);
  double x, y, z;
  second->QueryCoords(&x, &y);
  second->GetZ(&z);
  EXPECT_EQ((WKSPointZ{x, y, z}), (WKSPointZ{7, 7, -2}));
  ComPtr<IGeoPoint> none;
  // With three points the valid indices are 0 to 2, so the index equal to the count is the first
  // one refused.
  EXPECT_EQ(line->GetPoint(3, none.put()), E_INVALIDARG);
  EXPECT_EQ(line->GetPoint(-1, none.put()), E_INVALIDARG);
  EXPECT_FALSE(none);
  EXPECT_EQ(line->UpdatePoint(3, p.get()), E_INVALIDARG);
  EXPECT_EQ(line->GetPoint(0, nullptr), E_POINTER);
}

// ---- Colours, lists, uids ---------------------------------------------------------------
TEST(RgbColor, PackingAndClamping) {
  ComPtr<IHostColor> color = Make<IHostColor>(CLSID_RgbColor);
  ComPtr<IHostRgbColor> rgb = color.query<IHostRgbColor>();
  rgb->PutRed(0x12);
  rgb->PutGreen(0x34);
  rgb->PutBlue(0x56);
  LONG packed = 0;
  color->GetRGB(&packed);
  // Red sits in the lowest byte: 0x12 + (0x34 << 8) + (0x56 << 16) = 0x563412.
  EXPECT_EQ(packed, 0x563412);
  // The value does not fit a positive 32-bit LONG, hence the cast. After the top byte is dropped,
  // red is the lowest byte, 0x0C, and blue the highest, 0x0A.
  color->PutRGB(LONG(0xFF0A0B0C));  // bits above 24 are dropped
  color->GetRGB(&packed);
  EXPECT_EQ(packed, 0x0A0B0C);
  LONG r, g, b;
  rgb->GetRed(&r);
  rgb->GetGreen(&g);
  rgb->GetBlue(&b);
  EXPECT_EQ(r, 0x0C);
  EXPECT_EQ(g, 0x0B);
  EXPECT_EQ(b, 0x0A);
  // Out-of-range components are clamped, not cut to their low byte: 300 would otherwise read 44
  // and -5 would read 251.
  rgb->PutRed(300);
  rgb->PutBlue(-5);
  rgb->GetRed(&r);
  rgb->GetBlue(&b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(b, 0);
}

// The three lists share their rules: indices start at 0 and one outside the list gives
// E_INVALIDARG. They differ in what they hold: objects by reference, numbers by value and strings
// as copies.
TEST(Lists, ObjectLongAndStringArrays) {
  ComPtr<IObjectArray> objects = Make<IObjectArray>(CLSID_ObjectArray);
  ComPtr<IUnknown> a = Make<IUnknown>(CLSID_PointGeometry);
  ASSERT_EQ(objects->Add(a.get()), S_OK);
  EXPECT_EQ(objects->Add(nullptr), E_INVALIDARG);
  ComPtr<IUnknown> item;
  ASSERT_EQ(objects->GetItem(0, item.put()), S_OK);
  EXPECT_EQ(item.get(), a.get());  // a reference, not a copy
  EXPECT_EQ(objects->GetItem(1, item.put()), E_INVALIDARG);
  EXPECT_EQ(objects->Remove(0), S_OK);
  LONG count = -1;
  objects->GetCount(&count);
  EXPECT_EQ(count, 0);

  ComPtr<ILongArray> longs = Make<ILongArray>(CLSID_LongArray);
  longs->Add(5);
  longs->Add(-7);
  LONG value = 0;
  EXPECT_EQ(longs->GetElement(1, &value), S_OK);
  EXPECT_EQ(value, -7);
  EXPECT_EQ(longs->GetElement(2, &value), E_INVALIDARG);
  EXPECT_EQ(longs->GetCount(nullptr), E_POINTER);

  ComPtr<IStringArray> strings = Make<IStringArray>(CLSID_StringArray);
  BString yes(u"Yes");
  ASSERT_EQ(strings->Add(yes), S_OK);
  // A null BSTR stands for the empty string, so it is stored as an element of its own, unlike the
  // null object refused above.
  ASSERT_EQ(strings->Add(nullptr), S_OK);  // the empty text
  BString got;
  ASSERT_EQ(strings->GetElement(0, &got), S_OK);
  // Each caller frees the string it receives, so the list must hand out a new one and not the
  // pointer it was given.
  EXPECT_NE(got.get(), yes.get());
  EXPECT_EQ(got.utf8(), "Yes");
  ASSERT_EQ(strings->GetElement(1, &got), S_OK);
  EXPECT_TRUE(got.IsEmpty());
  EXPECT_EQ(strings->GetElement(-1, &got), E_INVALIDARG);
}

TEST(UidObject, ComparesGuidAndSubType) {
  constexpr GUID g = make_guid("11111111-2222-3333-4444-555555555555");
  ComPtr<IUidObject> a = Make<IUidObject>(CLSID_UidObject);
  ComPtr<IUidObject> b = Make<IUidObject>(CLSID_UidObject);
  // The guid and subtype are written through IUidObjectInit, because IUidObject is used here only
  // to read and compare.
  a.query<IUidObjectInit>()->SetGuid(g, 1);
  b.query<IUidObjectInit>()->SetGuid(g, 1);
  VARIANT_BOOL equal = 0;
  ASSERT_EQ(a->IsEqual(b.get(), &equal), S_OK);
  EXPECT_EQ(equal, VARIANT_TRUE);
  // Same guid, but subtype 2 against 1. equal still holds TRUE from the check above, so FALSE must
  // have been written by the second call.
  b.query<IUidObjectInit>()->SetGuid(g, 2);
  a->IsEqual(b.get(), &equal);
  EXPECT_EQ(equal, VARIANT_FALSE);
  GUID read{};
  LONG subType = 0;
  b->GetGuid(&read, &subType);
  EXPECT_EQ(read, g);
  EXPECT_EQ(subType, 2);
  EXPECT_EQ(a->IsEqual(nullptr, &equal), E_INVALIDARG);
}

TEST(ObjectStream, ForwardsToItsStream) {
  ComPtr<IObjectStream> stream = Make<IObjectStream>(CLSID_ObjectStream);
  const LONG value = 0x01020304;
  // Preset to a value other than 0, so the check shows that the failed write still reports that
  // nothing was moved.
  ULONG moved = 5;
  EXPECT_EQ(stream->Write(&value, 4, &moved), E_UNEXPECTED);  // no stream yet
  EXPECT_EQ(moved, 0u);
  ComPtr<IStream> held;
  // Having no stream is an ordinary state, told by S_FALSE rather than by an error as Write does.
  EXPECT_EQ(stream->GetStream(held.put()), S_FALSE);
  ComPtr<IStream> memory = MemoryStream();
  ASSERT_EQ(stream->SetStream(memory.get()), S_OK);
  ASSERT_EQ(ObStreamWrite(stream.get(), &value, 4, nullptr), S_OK);
  // The LONG is written as it lies in memory, low byte first, so 0x01020304 arrives as 4, 3, 2, 1.
  EXPECT_EQ(StreamBytes(memory.get()), (Bytes{4, 3, 2, 1}));
  ASSERT_EQ(stream->GetStream(held.put()), S_OK);
  // GetStream returns the very stream that was set, not a clone with a position of its own.
  EXPECT_EQ(held.get(), memory.get());
  // The position is behind the four bytes just written, so nothing is left to read until the
  // stream is moved back.
  EXPECT_EQ(ObStreamRemaining(stream.get()), 0);
}

}  // namespace
}  // namespace obcore_test
