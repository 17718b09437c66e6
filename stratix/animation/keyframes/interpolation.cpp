/*
 * Computes the point or rotation between two keyframes at time t. The arithmetic works on plain
 * WKSPointZ values, and the functions taking IGeoPoint wrap it: they read the coordinates out, run
 * the arithmetic and put the result in a newly created point. The linear forms share one helper
 * that takes the arithmetic as a function pointer, while the spline forms read four points, the
 * segment's ends and their neighbours. When a function that returns a point object fails, its
 * output is null.
 */
#include "animation/keyframes/interpolation.h"

#include "obcore/obcore.h"

#include <cmath>

namespace stratix {

namespace {

using interpolation_detail::Cubic;
using interpolation_detail::DegenerateSpan;

// The handle at one end of a segment: `along` (the segment, from that end) projected on
// `direction`, times the handle factor; along the segment itself when there is no
// neighbour or the direction is too short to project on.
WKSPointZ Handle(bool noNeighbour, const WKSPointZ& direction, const WKSPointZ& along) {
  if (noNeighbour) return kHandleFactor * along;
  const double length2 = Dot(direction, direction);
  // Compares the squared length, which is about to be the divisor, so coinciding points do not
  // cause a division by nearly zero.
  if (length2 < kDegenerateThreshold) return kHandleFactor * along;
  // With direction (2,0,0) and along (3,4,0) the ratio is 6 / 4 = 1.5, so the handle is (3,0,0)
  // times kHandleFactor: the part of the segment that lies along the direction.
  return (kHandleFactor * Dot(direction, along) / length2) * direction;
}

using PointMath = WKSPointZ (*)(const WKSPointZ& p0, const WKSPointZ& p1, double t0, double t1,
                                double t);

WKSPointZ PointLinear(const WKSPointZ& a, const WKSPointZ& b, double t0, double t1, double t) {
  return InterpolateLinear(a, b, t0, t1, t);
}

// Reads every point of `points` into `values`; E_INVALIDARG when one is null.
template <std::size_t N>
HRESULT ReadPoints(IGeoPoint* const (&points)[N], WKSPointZ (&values)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    // Stops at the first point that fails, so `values` is complete only on S_OK.
    if (!points[i]) return E_INVALIDARG;
    const HRESULT hr = ReadPoint(points[i], values[i]);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT TwoPointHelper(PointMath math, IGeoPoint* a, IGeoPoint* b, double t0, double t1, double t,
                       ComPtr<IGeoPoint>& out) {
  out = nullptr;
  WKSPointZ p[2];
  const HRESULT hr = ReadPoints({a, b}, p);
  if (FAILED(hr)) return hr;
  return MakePoint(math(p[0], p[1], t0, t1, t), out);
}

}  // namespace

WKSPointZ BezierPoint(const WKSPointZ& prev, const WKSPointZ& p0, const WKSPointZ& p1,
                      const WKSPointZ& next, bool noPrevious, bool noNext, double t0, double t1,
                      double t) {
  // The handle at p0 follows the line from prev to p1. With noPrevious set, the value of prev has
  // no effect on the result.
  const WKSPointZ c1 = p0 + Handle(noPrevious, p1 - prev, p1 - p0);
  // The mirror image at p1: both vectors run backwards, so c2 lies on the side of p1 that faces
  // p0.
  const WKSPointZ c2 = p1 + Handle(noNext, p0 - next, p0 - p1);
  // Must come before the division by t1 - t0; a span without usable length gives the start point.
  if (DegenerateSpan(t0, t1)) return p0;
  // With t0 = 2, t1 = 6 and t = 3, s is 0.25. It is not limited to 0..1 here.
  const double s = (t - t0) / (t1 - t0);
  return {Cubic(p0.X, c1.X, c2.X, p1.X, s), Cubic(p0.Y, c1.Y, c2.Y, p1.Y, s),
          Cubic(p0.Z, c1.Z, c2.Z, p1.Z, s)};
}

// X, Y and Z are three separate angles, each interpolated on its own.
WKSPointZ InterpolateRotation(const WKSPointZ& a, const WKSPointZ& b, double t0, double t1,
                              double t) {
  return {InterpolateAngle(a.X, b.X, t0, t1, t), InterpolateAngle(a.Y, b.Y, t0, t1, t),
          InterpolateAngle(a.Z, b.Z, t0, t1, t)};
}

WKSPointZ EaseRotation(const WKSPointZ& a, const WKSPointZ& b, double t0, double t1, double t) {
  return {EaseAngle(a.X, b.X, t0, t1, t), EaseAngle(a.Y, b.Y, t0, t1, t),
          EaseAngle(a.Z, b.Z, t0, t1, t)};
}

HRESULT ReadPoint(IGeoPoint* point, WKSPointZ& out) {
  if (!point) return E_INVALIDARG;
  HRESULT hr = point->QueryCoords(&out.X, &out.Y);
  // If this fails, X and Y have already been overwritten, so `out` must not be used after an
  // error.
  if (SUCCEEDED(hr)) hr = point->GetZ(&out.Z);
  // Turns other success codes, such as S_FALSE, into S_OK.
  return FAILED(hr) ? hr : S_OK;
}

HRESULT MakePoint(const WKSPointZ& p, ComPtr<IGeoPoint>& out) {
  out = nullptr;
  ComPtr<IGeoPoint> point = ObCreate<IGeoPoint>(CLSID_PointGeometry);
  if (!point) return E_FAIL;
  HRESULT hr = point->PutCoords(p.X, p.Y);
  if (SUCCEEDED(hr)) hr = point->PutZ(p.Z);
  if (FAILED(hr)) return hr;
  // Handed over only once all three coordinates are set, so a half-filled point never reaches the
  // caller.
  out = std::move(point);
  return S_OK;
}

HRESULT InterpolatePointLinear(IGeoPoint* a, IGeoPoint* b, double t0, double t1, double t,
                               ComPtr<IGeoPoint>& out) {
  return TwoPointHelper(&PointLinear, a, b, t0, t1, t, out);
}

HRESULT InterpolateRotationLinear(IGeoPoint* a, IGeoPoint* b, double t0, double t1, double t,
                                  ComPtr<IGeoPoint>& out) {
  return TwoPointHelper(&InterpolateRotation, a, b, t0, t1, t, out);
}

HRESULT InterpolatePointSpline(IGeoPoint* prev, IGeoPoint* p0, IGeoPoint* p1, IGeoPoint* next,
                               bool noPrevious, bool noNext, double t0, double t1, double t,
                               ComPtr<IGeoPoint>& out) {
  out = nullptr;
  WKSPointZ p[4];
  // prev and next must be real points even when noPrevious or noNext is set, because ReadPoints
  // refuses null.
  const HRESULT hr = ReadPoints({prev, p0, p1, next}, p);
  if (FAILED(hr)) return hr;
  return MakePoint(BezierPoint(p[0], p[1], p[2], p[3], noPrevious, noNext, t0, t1, t), out);
}

HRESULT InterpolateRotationSpline(IGeoPoint* prev, IGeoPoint* p0, IGeoPoint* p1, IGeoPoint* next,
                                  bool /*noPrevious*/, bool /*noNext*/, double t0, double t1,
                                  double t, ComPtr<IGeoPoint>& out) {
  out = nullptr;
  WKSPointZ p[4];
  const HRESULT hr = ReadPoints({prev, p0, p1, next}, p);
  if (FAILED(hr)) return hr;
  // Only the two ends of the segment shape the result. The neighbours are still read above, so a
  // null one fails the call.
  return MakePoint(EaseRotation(p[1], p[2], t0, t1, t), out);
}

}  // namespace stratix
