// Arithmetic of the orthographic top view: the displayed rectangle (a box's x-y part)
// fitted to the viewport's aspect, pixels per world unit, and the depth of the view box.
#pragma once

#include "platform/types.h"
#include "stratix/host/bounding_box.h"

#include <cmath>
#include <limits>

namespace stratix::ortho_math {

// Keeps a depth range of at least one machine epsilon at the top of a flat scene.
inline constexpr double kFlatSceneEpsilon = std::numeric_limits<double>::epsilon();
// Depth of the view box below the scene's bottom.
inline constexpr double kDepthMargin = 0.1;

// The x and y bounds all finite (z bounds not looked at).
inline bool IsFiniteInPlan(const BoundingBox& r) {
  return std::isfinite(r.xmin) && std::isfinite(r.ymin) && std::isfinite(r.xmax) &&
         std::isfinite(r.ymax);
}

// r's x-y rectangle widened about its centre on one axis so that it takes the viewport's
// aspect ratio; the z bounds are kept.
// (sx / sy - 1) * h / 2 has no value for a rectangle of height 0 (or width 0); the
// same widening is then written as (w * H / W - h) / 2. A viewport without a positive
// size gives r unchanged.
inline BoundingBox FitToViewport(BoundingBox r, LONG viewportWidth, LONG viewportHeight) {
  if (viewportWidth <= 0 || viewportHeight <= 0) return r;
  const double vw = viewportWidth;
  const double vh = viewportHeight;
  const double w = r.xmax - r.xmin;
  const double h = r.ymax - r.ymin;
  const double sx = w / vw;
  const double sy = h / vh;
  if (sx > sy) {
    double e = (sx / sy - 1) * h * 0.5;
    if (!std::isfinite(e)) e = (w * vh / vw - h) * 0.5;
    r.ymin -= e;
    r.ymax += e;
  } else if (sy > sx) {
    double e = (sy / sx - 1) * w * 0.5;
    if (!std::isfinite(e)) e = (h * vw / vh - w) * 0.5;
    r.xmin -= e;
    r.xmax += e;
  }
  return r;
}

// min(W / width, H / height): the scale at which the whole rectangle fits the viewport.
// Where that is no positive finite number (a viewport of width 0, a rectangle without
// size) the scale is 1, as for a view without an extent, so that it stays usable as a
// divisor.
inline double PixelsPerUnit(LONG viewportWidth, LONG viewportHeight, double width,
                            double height) {
  const double s = std::fmin(viewportWidth / width, viewportHeight / height);
  return std::isfinite(s) && s > 0 ? s : 1.0;
}

// The depth of the ortho view box, measured down from the scene's top: zmax - zmin + 0.1,
// with the epsilon added to the top of a scene flatter than it (where the top's own
// rounding does not swallow it). At least 0.1 for finite bounds with zmin <= zmax; a zmin
// above zmax gives less (negative once it is 0.1 above); infinite bounds give +inf or NaN,
// NaN bounds NaN.
inline double ViewBoxDepth(double zmin, double zmax) {
  double top = zmax;
  if (zmax - zmin < kFlatSceneEpsilon) top += kFlatSceneEpsilon;
  return top - zmin + kDepthMargin;
}

}  // namespace stratix::ortho_math
