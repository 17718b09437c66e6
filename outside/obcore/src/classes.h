// Creation functions of the framework's own classes and the small helpers that
// the classes share. Each creator makes a new object and hands out `iid`.
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"
#include "stratix/host/wkspointz.h"

namespace obcore {

using Creator = HRESULT (*)(REFIID iid, void** out);

HRESULT CreatePoint(REFIID iid, void** out);
HRESULT CreateEnvelope(REFIID iid, void** out);
HRESULT CreateVector3D(REFIID iid, void** out);
HRESULT CreateRay(REFIID iid, void** out);
HRESULT CreatePolyline(REFIID iid, void** out);
HRESULT CreateObjectArray(REFIID iid, void** out);
HRESULT CreateLongArray(REFIID iid, void** out);
HRESULT CreateStringArray(REFIID iid, void** out);
HRESULT CreateRgbColor(REFIID iid, void** out);
HRESULT CreateUidObject(REFIID iid, void** out);
HRESULT CreateObjectStream(REFIID iid, void** out);

// x and y through QueryCoords, z through GetZ (as every consumer of points reads them).
HRESULT ReadPoint(IGeoPoint* point, WKSPointZ* value);
// New framework objects holding the value (empty when out of memory).
ComPtr<IGeoPoint> NewPoint(const WKSPointZ& value);
ComPtr<IGeoVector3D> NewVector(const WKSPointZ& components);
// An object stream over `underlying` that reports `documentVersion`.
ComPtr<IObjectStream> NewObjectStream(IStream* underlying, LONG documentVersion);

}  // namespace obcore
