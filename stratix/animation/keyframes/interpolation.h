// The arithmetic every keyframe uses to compute in-between values: the interpolation
// fraction, linear interpolation of numbers, angles and points, an eased cubic between two
// numbers, and a cubic Bezier curve between two points whose handles follow the
// neighbouring keyframes. Free functions without state.
//
// Times: t0 and t1 are the time stamps of the start and the end keyframe, t the current
// time; callers pass t within [t0, t1] (nothing is clamped). A time span shorter than
// kDegenerateThreshold yields the start value.
#pragma once

#include "platform/com.h"

#include <cmath>
#include "stratix/host/geometry.h"
#include "stratix/host/wkspointz.h"

namespace stratix {

inline constexpr double kHandleFactor = 0.3;           // length of the Bezier handles
inline constexpr double kDegenerateThreshold = 1e-7;   // smallest time span / squared direction
inline constexpr double kAngleWrapThreshold = 180.0;   // degrees apart before the short way
inline constexpr double kAngleWrapStep = 360.0;        // taken off the larger angle

namespace interpolation_detail {
inline bool DegenerateSpan(double t0, double t1) { return std::fabs(t1 - t0) < kDegenerateThreshold; }
// u^3 p0 + 3 u^2 s c1 + 3 u s^2 c2 + s^3 p1 for one coordinate.
inline double Cubic(double p0, double c1, double c2, double p1, double s) {
  const double u = 1.0 - s;
  return u * u * u * p0 + 3.0 * u * u * s * c1 + 3.0 * u * s * s * c2 + s * s * s * p1;
}
}  // namespace interpolation_detail

// s = (t - t0) / (t1 - t0); 0 when |t1 - t0| < kDegenerateThreshold.
inline double InterpolationFraction(double t0, double t1, double t) {
  if (interpolation_detail::DegenerateSpan(t0, t1)) return 0.0;
  return (t - t0) / (t1 - t0);
}

// a0 + (a1 - a0) * s.
inline double Lerp(double a0, double a1, double s) { return a0 + (a1 - a0) * s; }
inline WKSPointZ Lerp(const WKSPointZ& p0, const WKSPointZ& p1, double s) {
  return {Lerp(p0.X, p1.X, s), Lerp(p0.Y, p1.Y, s), Lerp(p0.Z, p1.Z, s)};
}

// Linear interpolation between (t0, a0) and (t1, a1) at t.
inline double InterpolateLinear(double a0, double a1, double t0, double t1, double t) {
  return Lerp(a0, a1, InterpolationFraction(t0, t1, t));
}
inline WKSPointZ InterpolateLinear(const WKSPointZ& p0, const WKSPointZ& p1, double t0, double t1,
                                   double t) {
  return Lerp(p0, p1, InterpolationFraction(t0, t1, t));
}

// Angle wrap rule (degrees): when |a1 - a0| > 180, the larger of the two is reduced by
// 360, so the interpolation takes the short way. Exactly 180 apart: unchanged. Results
// are not brought back into any range.
inline void WrapAngles(double& a0, double& a1) {
  if (std::fabs(a1 - a0) <= kAngleWrapThreshold) return;
  if (a0 > a1)
    a0 -= kAngleWrapStep;
  else
    a1 -= kAngleWrapStep;
}

// The wrap rule, then linear interpolation.
inline double InterpolateAngle(double a0, double a1, double t0, double t1, double t) {
  WrapAngles(a0, a1);
  return InterpolateLinear(a0, a1, t0, t1, t);
}

// Eased cubic from a0 to a1 with control values a0 + 0.3 (a1 - a0) and a1 - 0.3 (a1 - a0):
// a0 + (a1 - a0) (0.9 s u^2 + 2.1 s^2 u + s^3), u = 1 - s.
inline double BezierEase(double a0, double a1, double t0, double t1, double t) {
  if (interpolation_detail::DegenerateSpan(t0, t1)) return a0;
  const double s = (t - t0) / (t1 - t0);
  const double c1 = a0 + kHandleFactor * (a1 - a0);
  const double c2 = a1 - kHandleFactor * (a1 - a0);
  return interpolation_detail::Cubic(a0, c1, c2, a1, s);
}

// The wrap rule, then BezierEase.
inline double EaseAngle(double a0, double a1, double t0, double t1, double t) {
  WrapAngles(a0, a1);
  return BezierEase(a0, a1, t0, t1, t);
}

// Cubic Bezier from p0 to p1. The start handle follows prev -> p1, the end handle
// p0 <- next (projections of the segment on those directions, times 0.3); a missing
// neighbour (noPrevious / noNext) gives a handle along the segment itself, so with both
// flags set the curve runs straight from p0 to p1 with the timing of BezierEase.
WKSPointZ BezierPoint(const WKSPointZ& prev, const WKSPointZ& p0, const WKSPointZ& p1,
                      const WKSPointZ& next, bool noPrevious, bool noNext, double t0, double t1,
                      double t);

// Three rotation angles (degrees), each separately: InterpolateAngle, or EaseAngle.
WKSPointZ InterpolateRotation(const WKSPointZ& a, const WKSPointZ& b, double t0, double t1,
                              double t);
WKSPointZ EaseRotation(const WKSPointZ& a, const WKSPointZ& b, double t0, double t1, double t);

// ---- On point objects ------------------------------------------------------------------
// The point helpers read their arguments with QueryCoords and GetZ and hand back a new
// PointGeometry (not z-aware) with one reference in `out`. Null point argument:
// E_INVALIDARG; a point that cannot be read or made: its failure (E_FAIL when the new point
// cannot be created), `out` empty in every failure.

// x, y and z of the point object.
HRESULT ReadPoint(IGeoPoint* point, WKSPointZ& out);
// A new point holding p (PutCoords, PutZ).
HRESULT MakePoint(const WKSPointZ& p, ComPtr<IGeoPoint>& out);

// Linear interpolation of two points.
HRESULT InterpolatePointLinear(IGeoPoint* a, IGeoPoint* b, double t0, double t1, double t,
                               ComPtr<IGeoPoint>& out);
// Three rotation angles (degrees), each separately: the wrap rule, then linear.
HRESULT InterpolateRotationLinear(IGeoPoint* a, IGeoPoint* b, double t0, double t1, double t,
                                  ComPtr<IGeoPoint>& out);
// BezierPoint of the four points.
HRESULT InterpolatePointSpline(IGeoPoint* prev, IGeoPoint* p0, IGeoPoint* p1, IGeoPoint* next,
                               bool noPrevious, bool noNext, double t0, double t1, double t,
                               ComPtr<IGeoPoint>& out);
// Each angle of p0 and p1 separately: the wrap rule, then BezierEase. prev and next are
// read (and must be points) but do not enter the result.
HRESULT InterpolateRotationSpline(IGeoPoint* prev, IGeoPoint* p0, IGeoPoint* p1, IGeoPoint* next,
                                  bool noPrevious, bool noNext, double t0, double t1, double t,
                                  ComPtr<IGeoPoint>& out);

}  // namespace stratix
