#include "geometry_objects.h"

#include "obcore/obcore.h"

#include <cmath>

namespace vistaro {

namespace {
double ZeroIfNaN(double v) { return std::isnan(v) ? 0.0 : v; }
}  // namespace

ComPtr<IGeoEnvelope> NewEnvelope(const Box& box) {
  ComPtr<IGeoEnvelope> envelope = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  if (!envelope || box.empty) return envelope;
  envelope->PutCoords(box.lo[0], box.lo[1], box.hi[0], box.hi[1]);
  envelope->PutZMin(box.lo[2]);
  envelope->PutZMax(box.hi[2]);
  return envelope;
}

Box ReadEnvelope(IGeoEnvelope* envelope) {
  Box box;
  VARIANT_BOOL empty = VARIANT_TRUE;
  if (!envelope || FAILED(envelope->IsEmpty(&empty)) || empty) return box;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0, zmin = 0, zmax = 0;
  envelope->QueryCoords(&xmin, &ymin, &xmax, &ymax);
  envelope->GetZMin(&zmin);
  envelope->GetZMax(&zmax);
  box.Add(Vec3{xmin, ymin, ZeroIfNaN(zmin)});
  box.Add(Vec3{xmax, ymax, ZeroIfNaN(zmax)});
  return box;
}

ComPtr<IGeoVector3D> NewVector(double x, double y, double z) {
  ComPtr<IGeoVector3D> vector = ObCreate<IGeoVector3D>(CLSID_Vector3DGeometry);
  if (vector) vector->PutComponents(x, y, z);
  return vector;
}

ComPtr<IGeoVector3D> CopyVector(IGeoVector3D* source) {
  double x = 0, y = 0, z = 0;
  if (!source || FAILED(source->QueryComponents(&x, &y, &z))) return {};
  return NewVector(x, y, z);
}

}  // namespace vistaro
