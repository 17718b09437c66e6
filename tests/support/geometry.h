// Geometry objects for tests: points, vectors and envelopes made through ObCreateInstance
// (as the library makes them), and their values read back. A failed creation or read is a
// test failure; the object is then empty, the values NaN.
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"

#include <iosfwd>

namespace test_support {

struct Xyz {
  double x, y, z;
  friend bool operator==(const Xyz&, const Xyz&) = default;
};
void PrintTo(const Xyz& p, std::ostream* os);  // "(x, y, z)" in failure messages

// The bounds of an envelope, minima first.
struct Box {
  double xmin, ymin, zmin, xmax, ymax, zmax;
  friend bool operator==(const Box&, const Box&) = default;
};
void PrintTo(const Box& b, std::ostream* os);  // "(xmin, ymin, zmin)..(xmax, ymax, zmax)"

ComPtr<IGeoPoint> MakePoint(double x, double y, double z = 0);
ComPtr<IGeoPoint> MakePoint(Xyz p);
ComPtr<IGeoVector3D> MakeVector(double x, double y, double z);
ComPtr<IGeoEnvelope> MakeEnvelope(double xmin, double ymin, double zmin, double xmax,
                                  double ymax, double zmax);
ComPtr<IGeoEnvelope> MakeEnvelope(const Box& box);
// x and y bounds only (z as a new envelope has it).
ComPtr<IGeoEnvelope> MakeRect(double xmin, double ymin, double xmax, double ymax);
// A new envelope as the class makes it.
ComPtr<IGeoEnvelope> EmptyEnvelope();

// QueryCoords and GetZ.
Xyz Coords(IGeoPoint* point);
Xyz Components(IGeoVector3D* vector);
// QueryCoords, GetZMin and GetZMax.
Box BoxOf(IGeoEnvelope* envelope);

void ExpectNear(Xyz expected, Xyz actual, double tolerance);
void ExpectNear(const Box& expected, const Box& actual, double tolerance);

}  // namespace test_support
