// Points and envelopes made through ObCreateInstance, for programs without the test
// framework (the fuzz targets and their seed writer, the animated scene, threads); test
// programs use geometry.h, which also checks the creation. Empty when the class cannot be
// made. Header only.
#pragma once

#include "obcore/obcore.h"
#include "stratix/host/geometry.h"

namespace test_support {

inline ComPtr<IGeoPoint> NewPoint(double x, double y, double z) {
  ComPtr<IGeoPoint> point = ObCreate<IGeoPoint>(CLSID_PointGeometry);
  if (point) {
    point->PutCoords(x, y);
    point->PutZ(z);
  }
  return point;
}

inline ComPtr<IGeoEnvelope> NewEnvelope(double xmin, double ymin, double zmin, double xmax,
                                        double ymax, double zmax) {
  ComPtr<IGeoEnvelope> box = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  if (box) {
    box->PutCoords(xmin, ymin, xmax, ymax);
    box->PutZMin(zmin);
    box->PutZMax(zmax);
  }
  return box;
}

}  // namespace test_support
