/*
 * Creates the framework's envelopes and vectors from plain numbers and reads envelopes back into
 * boxes. Objects come from ObCreate, and a null pointer tells the caller that creation failed.
 */
#include "geometry_objects.h"

#include "obcore/obcore.h"

namespace vistaro {

ComPtr<IGeoEnvelope> NewEnvelope(const MaybeBox& box) {
  ComPtr<IGeoEnvelope> envelope = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  // Null means that creation failed; an envelope left empty means that there was no box, so
  // callers test for null only.
  if (!envelope || !box) return envelope;
  envelope->PutCoords(box->xmin, box->ymin, box->xmax, box->ymax);
  envelope->PutZMin(box->zmin);
  envelope->PutZMax(box->zmax);
  return envelope;
}

MaybeBox ReadEnvelope(IGeoEnvelope* envelope) {
  if (IsNullOrEmpty(envelope)) return std::nullopt;
  BoundingBox read;
  ReadBoundingBox(envelope, &read);  // a non-empty envelope gives its bounds
  read.ZeroMissingHeights();
  return SpannedBox(read.Min(), read.Max());
}

ComPtr<IGeoVector3D> NewVector(double x, double y, double z) {
  ComPtr<IGeoVector3D> vector = ObCreate<IGeoVector3D>(CLSID_Vector3DGeometry);
  if (vector) vector->PutComponents(x, y, z);
  return vector;
}

ComPtr<IGeoVector3D> CopyVector(IGeoVector3D* source) {
  double x = 0, y = 0, z = 0;
  // A null source or a failed read gives null, the same answer as a failed creation.
  if (!source || FAILED(source->QueryComponents(&x, &y, &z))) return {};
  return NewVector(x, y, z);
}

}  // namespace vistaro
