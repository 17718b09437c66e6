// The framework's geometry objects as the host makes and reads them.
#pragma once

#include "platform/com.h"
#include "stratix/host/bounding_box.h"
#include "stratix/host/geometry.h"

namespace vistaro {

// A new envelope holding the box (x, y and z bounds); no box: an empty envelope.
ComPtr<IGeoEnvelope> NewEnvelope(const MaybeBox& box);
// The envelope's bounds (NaN z bounds count as 0); no box when it is null or empty.
MaybeBox ReadEnvelope(IGeoEnvelope* envelope);

// A new vector with the components of source (the host's own copy).
ComPtr<IGeoVector3D> CopyVector(IGeoVector3D* source);
ComPtr<IGeoVector3D> NewVector(double x, double y, double z);

}  // namespace vistaro
