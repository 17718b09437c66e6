// The framework's geometry objects as the host makes and reads them.
#pragma once

#include "box.h"

#include "platform/com.h"
#include "stratix/host/geometry.h"

namespace vistaro {

// A new envelope holding the box (x, y and z bounds); empty box: an empty envelope.
ComPtr<IGeoEnvelope> NewEnvelope(const Box& box);
// The envelope's bounds; empty when it is null or empty. NaN z bounds count as 0.
Box ReadEnvelope(IGeoEnvelope* envelope);

// A new vector with the components of source (the host's own copy).
ComPtr<IGeoVector3D> CopyVector(IGeoVector3D* source);
ComPtr<IGeoVector3D> NewVector(double x, double y, double z);

}  // namespace vistaro
