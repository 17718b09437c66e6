#include "geometry.h"

#include "obcore/obcore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace test_support {

void PrintTo(const Xyz& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ", " << p.z << ")"; }

void PrintTo(const Box& b, std::ostream* os) {
  PrintTo(Xyz{b.xmin, b.ymin, b.zmin}, os);
  *os << "..";
  PrintTo(Xyz{b.xmax, b.ymax, b.zmax}, os);
}

ComPtr<IGeoPoint> MakePoint(double x, double y, double z) {
  ComPtr<IGeoPoint> point = ObCreate<IGeoPoint>(CLSID_PointGeometry);
  EXPECT_TRUE(point);
  if (point) {
    point->PutCoords(x, y);
    point->PutZ(z);
  }
  return point;
}

ComPtr<IGeoPoint> MakePoint(Xyz p) { return MakePoint(p.x, p.y, p.z); }

ComPtr<IGeoVector3D> MakeVector(double x, double y, double z) {
  ComPtr<IGeoVector3D> vector = ObCreate<IGeoVector3D>(CLSID_Vector3DGeometry);
  EXPECT_TRUE(vector);
  if (vector) vector->PutComponents(x, y, z);
  return vector;
}

ComPtr<IGeoEnvelope> MakeEnvelope(double xmin, double ymin, double zmin, double xmax,
                                  double ymax, double zmax) {
  ComPtr<IGeoEnvelope> envelope = MakeRect(xmin, ymin, xmax, ymax);
  if (envelope) {
    envelope->PutZMin(zmin);
    envelope->PutZMax(zmax);
  }
  return envelope;
}

ComPtr<IGeoEnvelope> MakeEnvelope(const Box& b) {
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

Xyz Coords(IGeoPoint* point) {
  Xyz c{NAN, NAN, NAN};
  if (!point) {
    ADD_FAILURE() << "no point";
    return c;
  }
  EXPECT_EQ(point->QueryCoords(&c.x, &c.y), S_OK);
  EXPECT_EQ(point->GetZ(&c.z), S_OK);
  return c;
}

Xyz Components(IGeoVector3D* vector) {
  Xyz c{NAN, NAN, NAN};
  if (!vector) {
    ADD_FAILURE() << "no vector";
    return c;
  }
  EXPECT_EQ(vector->QueryComponents(&c.x, &c.y, &c.z), S_OK);
  return c;
}

Box BoxOf(IGeoEnvelope* envelope) {
  Box b{NAN, NAN, NAN, NAN, NAN, NAN};
  if (!envelope) {
    ADD_FAILURE() << "no envelope";
    return b;
  }
  EXPECT_EQ(envelope->QueryCoords(&b.xmin, &b.ymin, &b.xmax, &b.ymax), S_OK);
  EXPECT_EQ(envelope->GetZMin(&b.zmin), S_OK);
  EXPECT_EQ(envelope->GetZMax(&b.zmax), S_OK);
  return b;
}

void ExpectNear(Xyz expected, Xyz actual, double tolerance) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

void ExpectNear(const Box& e, const Box& a, double tolerance) {
  EXPECT_NEAR(e.xmin, a.xmin, tolerance);
  EXPECT_NEAR(e.ymin, a.ymin, tolerance);
  EXPECT_NEAR(e.zmin, a.zmin, tolerance);
  EXPECT_NEAR(e.xmax, a.xmax, tolerance);
  EXPECT_NEAR(e.ymax, a.ymax, tolerance);
  EXPECT_NEAR(e.zmax, a.zmax, tolerance);
}

}  // namespace test_support
