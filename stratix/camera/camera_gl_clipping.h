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
// positive and below far.
double UsableFarOverNearRatio(double registryRatio);

// The unit line of sight from observer to target; false when the two coincide or are
// not finite (the direction is then undefined).
bool LineOfSight(const WKSPointZ& observer, const WKSPointZ& target, WKSPointZ& unit);

// Least and greatest depth along `unit` from `observer` of the eight corners of a box.
// Corners whose depth is not a number are left out; with none left the range is
// (+max, -max), which the fit treats as lying behind the observer.
DepthRange BoxDepthRange(const WKSPointZ& observer, const WKSPointZ& unit, const WKSPointZ& low,
                         const WKSPointZ& high);

// Near and far planes for a depth range: 1 % of margin on either side, the near plane
// pushed out when the range is deeper than the ratio allows, or (for a range that is both
// deep and far away) the keep-near-plane flag and latch set instead. A range that gives
// no finite, positive near plane below the far plane yields near 1, far R.
ClippingPlanes FitClippingPlanes(DepthRange range, const NearPlaneFit& fit);

}  // namespace stratix::camera_gl
