// Arithmetic of the orthographic top view: the displayed rectangle (a box's x-y part)
// fitted to the viewport's aspect, and pixels per world unit.
#pragma once

#include "platform/types.h"
#include "stratix/host/bounding_box.h"

#include <cmath>

namespace stratix::ortho_math {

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

}  // namespace stratix::ortho_math
