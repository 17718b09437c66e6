/*
 * Makes geometry objects through ObCreate and reads their values back, reporting failures through
 * gtest. EXPECT macros let a function go on, so the makers test the pointer before using it and
 * can return an empty one. Envelopes build up in layers: EmptyEnvelope creates, MakeRect sets x
 * and y, MakeEnvelope adds z. Readers start from NaN, which is near nothing, so a value that was
 * never read also fails a later ExpectNear.
 */
#include "geometry.h"

#include "obcore/obcore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

void PrintTo(const WKSPointZ& p, std::ostream* os) {
  *os << "(" << p.X << ", " << p.Y << ", " << p.Z << ")";
}

void PrintTo(const BoundingBox& b, std::ostream* os) {
  PrintTo(b.Min(), os);
  *os << "..";
  PrintTo(b.Max(), os);
}

namespace test_support {

ComPtr<IGeoPoint> MakePoint(double x, double y, double z) {
  ComPtr<IGeoPoint> point = ObCreate<IGeoPoint>(CLSID_PointGeometry);
  EXPECT_TRUE(point);
  if (point) {
    point->PutCoords(x, y);
    point->PutZ(z);
  }
  return point;
}

ComPtr<IGeoPoint> MakePoint(const WKSPointZ& p) { return MakePoint(p.X, p.Y, p.Z); }

ComPtr<IGeoVector3D> MakeVector(double x, double y, double z) {
  ComPtr<IGeoVector3D> vector = ObCreate<IGeoVector3D>(CLSID_Vector3DGeometry);
  EXPECT_TRUE(vector);
  if (vector) vector->PutComponents(x, y, z);
  return vector;
}

ComPtr<IGeoEnvelope> MakeEnvelope(double xmin, double ymin, double zmin, double xmax,
                                  double ymax, double zmax) {
  // The arguments are three minima and then three maxima, while MakeRect takes only x and y
  // bounds: (0, 1, 2, 10, 11, 12) passes (0, 1, 10, 11) on, and 2 and 12 become the z bounds.
  ComPtr<IGeoEnvelope> envelope = MakeRect(xmin, ymin, xmax, ymax);
  if (envelope) {
    envelope->PutZMin(zmin);
    envelope->PutZMax(zmax);
  }
  return envelope;
}

ComPtr<IGeoEnvelope> MakeEnvelope(const BoundingBox& b) {
  return MakeEnvelope(b.xmin, b.ymin, b.zmin, b.xmax, b.ymax, b.zmax);
}

ComPtr<IGeoEnvelope> MakeRect(double xmin, double ymin, double xmax, double ymax) {
  ComPtr<IGeoEnvelope> envelope = EmptyEnvelope();
  if (envelope) envelope->PutCoords(xmin, ymin, xmax, ymax);
  return envelope;
}

ComPtr<IGeoEnvelope> EmptyEnvelope() {
  ComPtr<IGeoEnvelope> envelope = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  EXPECT_TRUE(envelope);
  return envelope;
}

ComPtr<IGeoPointCollection> MakePolyline(const std::vector<WKSPointZ>& vertices) {
  ComPtr<IGeoPointCollection> polyline = ObCreate<IGeoPointCollection>(CLSID_PolylineGeometry);
  EXPECT_TRUE(polyline);
  if (!polyline) return {};
  // A refused vertex is recorded as a failure and the loop goes on, so the polyline returned may
  // then have fewer vertices than were asked for.
  for (const WKSPointZ& v : vertices) EXPECT_EQ(polyline->AddPoint(MakePoint(v).get()), S_OK);
  return polyline;
}

std::vector<WKSPointZ> Vertices(IGeoPointCollection* points) {
  std::vector<WKSPointZ> vertices;
  // Stays 0 if GetPointCount fails without writing it, which gives an empty result instead of a
  // loop over a random count.
  LONG count = 0;
  EXPECT_EQ(points->GetPointCount(&count), S_OK);
  for (LONG i = 0; i < count; ++i) {
    // Declared inside the loop so that each vertex starts from an empty pointer. If it stays
    // empty, Coords reports it and returns NaN, which keeps later vertices at their own index.
    ComPtr<IGeoPoint> point;
    EXPECT_EQ(points->GetPoint(i, point.put()), S_OK);
    vertices.push_back(Coords(point.get()));
  }
  return vertices;
}

WKSPointZ Coords(IGeoPoint* point) {
  WKSPointZ c{NAN, NAN, NAN};
  if (!point) {
    ADD_FAILURE() << "no point";
    return c;
  }
  EXPECT_EQ(point->QueryCoords(&c.X, &c.Y), S_OK);
  EXPECT_EQ(point->GetZ(&c.Z), S_OK);
  return c;
}

WKSPointZ Components(IGeoVector3D* vector) {
  WKSPointZ c{NAN, NAN, NAN};
  if (!vector) {
    ADD_FAILURE() << "no vector";
    return c;
  }
  EXPECT_EQ(vector->QueryComponents(&c.X, &c.Y, &c.Z), S_OK);
  return c;
}

BoundingBox BoxOf(IGeoEnvelope* envelope) {
  BoundingBox b{NAN, NAN, NAN, NAN, NAN, NAN};
  if (!envelope) {
    ADD_FAILURE() << "no envelope";
    return b;
  }
  EXPECT_EQ(ReadBoundingBox(envelope, &b), S_OK);
  return b;
}

void ExpectNear(const WKSPointZ& expected, const WKSPointZ& actual, double tolerance,
                const char* what) {
  // One check per coordinate, so a failure names the axis and several can show at once. The
  // tolerance is absolute and inclusive: 10 and 10.5 pass with 0.5.
  EXPECT_NEAR(expected.X, actual.X, tolerance) << what << " x";
  EXPECT_NEAR(expected.Y, actual.Y, tolerance) << what << " y";
  EXPECT_NEAR(expected.Z, actual.Z, tolerance) << what << " z";
}

void ExpectNear(const BoundingBox& e, const BoundingBox& a, double tolerance) {
  EXPECT_NEAR(e.xmin, a.xmin, tolerance);
  EXPECT_NEAR(e.ymin, a.ymin, tolerance);
  EXPECT_NEAR(e.zmin, a.zmin, tolerance);
  EXPECT_NEAR(e.xmax, a.xmax, tolerance);
  EXPECT_NEAR(e.ymax, a.ymax, tolerance);
  EXPECT_NEAR(e.zmax, a.zmax, tolerance);
}

// Leaves zmin and zmax out, so a RectBox, whose z bounds are 0, can be compared with an envelope
// whatever its z bounds are, NaN included.
void ExpectRectNear(const BoundingBox& e, const BoundingBox& a, double tolerance) {
  EXPECT_NEAR(e.xmin, a.xmin, tolerance);
  EXPECT_NEAR(e.ymin, a.ymin, tolerance);
  EXPECT_NEAR(e.xmax, a.xmax, tolerance);
  EXPECT_NEAR(e.ymax, a.ymax, tolerance);
}

}  // namespace test_support
