// The axis-aligned box, boxes that grow point by point, and reading one from an envelope.
// Header-only, beside WKSPointZ: the library, the framework's users and the hosts share
// it, with nothing to link.
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"
#include "stratix/host/wkspointz.h"

#include <algorithm>
#include <cmath>
#include <optional>

// A z bound that is not a number taken as 0: a plan-only box lies at height 0.
inline double HeightOrZero(double z) { return std::isnan(z) ? 0 : z; }

// Minima and maxima on the three axes. A box read from a plan-only envelope has z bounds
// that are not a number. A box is made with all bounds 0 or from all six, never from four
// ({xmin, ymin, xmax, ymax} would silently fill the first four fields).
struct BoundingBox {
  double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;

  constexpr BoundingBox() = default;
  // Minima (x0, y0, z0) first, then maxima.
  constexpr BoundingBox(double x0, double y0, double z0, double x1, double y1, double z1)
      : xmin(x0), ymin(y0), zmin(z0), xmax(x1), ymax(y1), zmax(z1) {}

  WKSPointZ Min() const { return {xmin, ymin, zmin}; }
  WKSPointZ Max() const { return {xmax, ymax, zmax}; }
  WKSPointZ Centre() const { return {(xmin + xmax) / 2, (ymin + ymax) / 2, (zmin + zmax) / 2}; }
  // Corner i of eight: bit 0 picks xmax over xmin, bit 1 ymax, bit 2 zmax (0 is Min(), 7
  // Max()).
  WKSPointZ Corner(int i) const {
    return {(i & 1) ? xmax : xmin, (i & 2) ? ymax : ymin, (i & 4) ? zmax : zmin};
  }
  // Both z bounds through HeightOrZero.
  void ZeroMissingHeights() {
    zmin = HeightOrZero(zmin);
    zmax = HeightOrZero(zmax);
  }

  friend bool operator==(const BoundingBox&, const BoundingBox&) = default;
};

// A box that grows point by point: none until the first point.
using MaybeBox = std::optional<BoundingBox>;

// Grows box to hold p; no box yet: the box of p alone. Each bound becomes
// std::min(bound, p's) or std::max(bound, p's), so a NaN coordinate of p leaves it as it is.
inline void Extend(MaybeBox& box, const WKSPointZ& p) {
  if (!box) {
    box = BoundingBox{p.X, p.Y, p.Z, p.X, p.Y, p.Z};
    return;
  }
  box->xmin = std::min(box->xmin, p.X);
  box->ymin = std::min(box->ymin, p.Y);
  box->zmin = std::min(box->zmin, p.Z);
  box->xmax = std::max(box->xmax, p.X);
  box->ymax = std::max(box->ymax, p.Y);
  box->zmax = std::max(box->zmax, p.Z);
}

// Grows box to hold other (its Min(), then its Max()); no other box leaves box as it is.
inline void Extend(MaybeBox& box, const MaybeBox& other) {
  if (!other) return;
  Extend(box, other->Min());
  Extend(box, other->Max());
}

// The box spanned by two points: each axis's bounds in order, whichever point holds them.
inline BoundingBox SpannedBox(const WKSPointZ& a, const WKSPointZ& b) {
  MaybeBox box;
  Extend(box, a);
  Extend(box, b);
  return *box;
}

// The six bounds of an envelope, as it gives them (z bounds may be NaN): QueryCoords, then
// GetZMin, then GetZMax, stopping at the first failure and returning its code; the bounds
// read before a failure stay in *box. S_OK when all three succeed; E_INVALIDARG for no
// envelope, E_POINTER for no box.
inline HRESULT ReadBoundingBox(IGeoEnvelope* envelope, BoundingBox* box) {
  if (!envelope) return E_INVALIDARG;
  if (!box) return E_POINTER;
  HRESULT hr = envelope->QueryCoords(&box->xmin, &box->ymin, &box->xmax, &box->ymax);
  if (SUCCEEDED(hr)) hr = envelope->GetZMin(&box->zmin);
  if (SUCCEEDED(hr)) hr = envelope->GetZMax(&box->zmax);
  return FAILED(hr) ? hr : S_OK;
}

// True for no envelope, an empty one, or one that cannot say.
inline bool IsNullOrEmpty(IGeoEnvelope* envelope) {
  if (!envelope) return true;
  VARIANT_BOOL empty = VARIANT_TRUE;
  return FAILED(envelope->IsEmpty(&empty)) || empty != VARIANT_FALSE;
}
