// Geometry objects for tests: points, vectors and envelopes made through ObCreateInstance
// (as the library makes them), and their values read back. A failed creation or read is a
// test failure; the object is then empty, the values NaN.
#pragma once

#include "platform/com.h"
#include "stratix/host/bounding_box.h"
#include "stratix/host/geometry.h"
#include "stratix/host/wkspointz.h"

#include <iosfwd>
#include <vector>

// How failure messages show points and boxes (found by argument-dependent lookup, so
// beside the types, in the global namespace).
void PrintTo(const WKSPointZ& p, std::ostream* os);    // "(x, y, z)"
void PrintTo(const BoundingBox& b, std::ostream* os);  // "(xmin, ymin, zmin)..(xmax, ymax, zmax)"

namespace test_support {

ComPtr<IGeoPoint> MakePoint(double x, double y, double z = 0);
ComPtr<IGeoPoint> MakePoint(const WKSPointZ& p);
ComPtr<IGeoVector3D> MakeVector(double x, double y, double z);
ComPtr<IGeoEnvelope> MakeEnvelope(double xmin, double ymin, double zmin, double xmax,
                                  double ymax, double zmax);
ComPtr<IGeoEnvelope> MakeEnvelope(const BoundingBox& box);
// x and y bounds only (z as a new envelope has it).
ComPtr<IGeoEnvelope> MakeRect(double xmin, double ymin, double xmax, double ymax);
// The box of an x-y rectangle (z bounds 0), in the order MakeRect and PutCoords take it.
inline BoundingBox RectBox(double xmin, double ymin, double xmax, double ymax) {
  return {xmin, ymin, 0, xmax, ymax, 0};
}
// A new envelope as the class makes it.
ComPtr<IGeoEnvelope> EmptyEnvelope();
// A new PolylineGeometry (IGeoPointCollection) through the vertices, in order.
ComPtr<IGeoPointCollection> MakePolyline(const std::vector<WKSPointZ>& vertices);

// QueryCoords and GetZ.
WKSPointZ Coords(IGeoPoint* point);
// Every vertex of a point collection, in order.
std::vector<WKSPointZ> Vertices(IGeoPointCollection* points);
WKSPointZ Components(IGeoVector3D* vector);
// The six bounds (ReadBoundingBox).
BoundingBox BoxOf(IGeoEnvelope* envelope);

// Each coordinate within the tolerance; `what` names the value in a failure.
void ExpectNear(const WKSPointZ& expected, const WKSPointZ& actual, double tolerance,
                const char* what = "");
void ExpectNear(const BoundingBox& expected, const BoundingBox& actual, double tolerance);
// The x and y bounds only.
void ExpectRectNear(const BoundingBox& expected, const BoundingBox& actual, double tolerance);

}  // namespace test_support
