// Reading scene boxes: the six bounds of an envelope, where a z bound that is not a number
// counts as 0 (a plan-only box lies at height 0), and the null-or-empty test.
#pragma once

#include "stratix/host/geometry.h"

#include <cmath>

namespace stratix {

struct Bounds {
  double xmin, ymin, zmin, xmax, ymax, zmax;
};

inline double HeightOrZero(double z) { return std::isnan(z) ? 0 : z; }

inline HRESULT ReadBounds(IGeoEnvelope* envelope, Bounds* b) {
  HRESULT hr = envelope->QueryCoords(&b->xmin, &b->ymin, &b->xmax, &b->ymax);
  if (SUCCEEDED(hr)) hr = envelope->GetZMin(&b->zmin);
  if (SUCCEEDED(hr)) hr = envelope->GetZMax(&b->zmax);
  if (FAILED(hr)) return hr;
  b->zmin = HeightOrZero(b->zmin);
  b->zmax = HeightOrZero(b->zmax);
  return S_OK;
}

// True for no envelope, an empty one, or one that cannot say.
inline bool IsNullOrEmpty(IGeoEnvelope* envelope) {
  if (!envelope) return true;
  VARIANT_BOOL empty = VARIANT_TRUE;
  return FAILED(envelope->IsEmpty(&empty)) || empty != VARIANT_FALSE;
}

}  // namespace stratix
