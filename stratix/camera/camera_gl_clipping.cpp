/*
 * Turns a scene's depth along the line of sight into near and far clipping planes. A unit
 * direction from LineOfSight gives the box and sphere functions signed distances from the
 * observer, negative behind it. FitClippingPlanes takes such a range and limits far over near,
 * falling back to default planes when the result is unusable. Its only lasting state is the
 * caller's keep-near-plane flag and latch.
 */
#include "camera/camera_gl_clipping.h"

#include "camera/camera_math.h"

#include <cmath>
#include <limits>

namespace stratix::camera_gl {

namespace {

constexpr double kMinimumRatio = 2;
// Margin of the planes around the depth range.
constexpr double kMargin = 1.01;
// How much deeper than the ratio a range may be before the near plane is kept exact
// (when it is farther than M) rather than pushed out.
constexpr double kRatioSlack = 4;

bool Usable(const ClippingPlanes& p) {
  return std::isfinite(p.nearPlane) && std::isfinite(p.farPlane) && p.nearPlane > 0 &&
         p.nearPlane < p.farPlane;
}

}  // namespace

double UsableFarOverNearRatio(double registryRatio) {
  return registryRatio >= kMinimumRatio ? registryRatio : kMinimumRatio;
}

ClippingPlanes DefaultClippingPlanes(double registryRatio) {
  return {1, UsableFarOverNearRatio(registryRatio)};
}

bool LineOfSight(const WKSPointZ& observer, const WKSPointZ& target, WKSPointZ& unit) {
  const WKSPointZ sight = target - observer;
  const double length = camera_math::Length(sight);
  // The negated test also rejects a NaN length, which fails every comparison.
  if (!(length > 0) || !std::isfinite(length)) return false;
  unit = camera_math::Divided(sight, length);
  return true;
}

DepthRange BoxDepthRange(const WKSPointZ& observer, const WKSPointZ& unit, const WKSPointZ& low,
                         const WKSPointZ& high) {
  DepthRange range{std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of the index picks one axis's bound: corner 5 (binary 101) is high X, low Y, high
    // Z.
    const WKSPointZ c{corner & 1 ? high.X : low.X, corner & 2 ? high.Y : low.Y,
                      corner & 4 ? high.Z : low.Z};
    const double depth = Dot(c - observer, unit);
    // Two independent tests, because the first usable corner must replace both start values; a NaN
    // depth fails both.
    if (depth < range.dmin) range.dmin = depth;
    if (depth > range.dmax) range.dmax = depth;
  }
  return range;
}

DepthRange SphereDepthRange(const WKSPointZ& observer, const WKSPointZ& unit,
                            const WKSPointZ& centre, double radius) {
  const double d = Dot(centre - observer, unit);
  return {d - radius, d + radius};
}

ClippingPlanes FitClippingPlanes(DepthRange range, const NearPlaneFit& fit) {
  const double r = UsableFarOverNearRatio(fit.ratio);
  const ClippingPlanes fallback = DefaultClippingPlanes(fit.ratio);
  double dmin = range.dmin;
  double dmax = range.dmax;
  if (!std::isfinite(dmin) || !std::isfinite(dmax)) return fallback;

  ClippingPlanes p{dmin / kMargin, dmax * kMargin};
  if (dmax <= 0) {  // everything behind the observer
    p = fallback;
    dmax = r;
  }
  // With R = 100, M = 5 and a range of 1 to 1000, the near plane moves out to 10 and the far plane
  // is 1010.
  if (dmin > 0 && fit.keepNearPlane == VARIANT_FALSE && dmax > r * dmin) {
    if (dmin < fit.maximumNearDistance || dmax / dmin <= kRatioSlack * r) {
      p.nearPlane = dmax / r;  // nearer geometry is clipped
    } else {
      // The members are references, so this reaches the caller's state through the const fit.
      // While the flag stays set, later fits skip this branch and keep near at dmin / kMargin.
      fit.keepNearPlane = VARIANT_TRUE;
      fit.latch = 1;
    }
  }
  // Here dmin / kMargin is not positive, so near comes from dmax instead: with R = 100 and dmax =
  // 50 it is 0.5.
  if (dmin <= 0) {  // the observer is inside or beyond the range
    if (fit.keepNearPlane != VARIANT_FALSE && p.farPlane > r) {
      p.nearPlane = 1;
    } else {
      p.nearPlane = dmax / r;
      if (p.nearPlane < 1 && p.farPlane > r) p.nearPlane = 1;
    }
  }
  // Also catches a far plane that overflowed to infinity when the margin was applied.
  return Usable(p) ? p : fallback;
}

}  // namespace stratix::camera_gl
