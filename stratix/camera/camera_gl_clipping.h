// The depth range of a view and the near and far clipping planes fitted to it, so that
// the depth buffer keeps its precision (far / near stays within the configured ratio).
#pragma once

#include "platform/types.h"
#include "stratix/host/wkspointz.h"

namespace stratix::camera_gl {

struct DepthRange {
  double dmin;
  double dmax;
};

struct ClippingPlanes {
  double nearPlane;
  double farPlane;
};

// The settings and state the fit reads and may change: the far-over-near ratio R and the
// maximum near distance M (registry), the keep-near-plane flag and its latch.
struct NearPlaneFit {
  double ratio;
  double maximumNearDistance;
  VARIANT_BOOL& keepNearPlane;
  int16_t& latch;
};

// The ratio the fit works with. A registry ratio below 2 (0 would put the near plane at
// infinity, 1 would make near and far meet) is taken as 2, so near stays finite,
// positive and below far. NaN and -inf are taken as 2 as well; +inf passes (the registry's
// DWORD cannot hold it).
double UsableFarOverNearRatio(double registryRatio);

// Near 1 and far at the usable ratio: the planes of a view with nothing to fit.
ClippingPlanes DefaultClippingPlanes(double registryRatio);

// The unit line of sight from observer to target; false, with unit left as it was, when
// the direction is undefined: the two coincide, one is empty or not finite, or their
// distance squared underflows to 0 (closer than about 1e-162) or overflows (a coordinate
// difference beyond about 1e154).
bool LineOfSight(const WKSPointZ& observer, const WKSPointZ& target, WKSPointZ& unit);

// Least and greatest depth along `unit` from `observer` of the eight corners of a box (low
// and high in either order). Corners whose depth is not a number (a NaN bound, an infinite
// one across the line of sight) are left out; with none left (every z bound NaN, say) the
// range is (+max, -max), which the fit treats as lying behind the observer. Infinite
// bounds along the line of sight give infinite depths.
DepthRange BoxDepthRange(const WKSPointZ& observer, const WKSPointZ& unit, const WKSPointZ& low,
                         const WKSPointZ& high);

// d - radius .. d + radius around the centre's depth d = (centre - observer) . unit. A
// radius of 0 gives an empty range (dmin = dmax), a negative one an inside-out range
// (dmin > dmax); NaN anywhere gives NaN bounds.
DepthRange SphereDepthRange(const WKSPointZ& observer, const WKSPointZ& unit,
                            const WKSPointZ& centre, double radius);

// Near and far planes for a depth range: 1 % of margin on either side, the near plane
// pushed out when the range is deeper than the ratio allows, or (for a range that is both
// deep and far away) the keep-near-plane flag and latch set instead. A range that gives
// no finite, positive near plane below the far plane yields near 1, far R: so do bounds
// that are not finite, a range behind or at the observer (dmax <= 0), and an inside-out
// range whose margins do not overlap. A zero-depth range in front (dmin = dmax > 0) keeps
// its margins. The flag and latch change only in the deep-and-far case.
ClippingPlanes FitClippingPlanes(DepthRange range, const NearPlaneFit& fit);

}  // namespace stratix::camera_gl
