// What the camera's OpenGL set-up shares: the stereo values the projection distinguishes, and checks of
// the values it hands to OpenGL.
#pragma once

#include "math/constants.h"
#include "platform/types.h"

#include <cmath>
#include <initializer_list>

namespace stratix::camera_gl {

// Stereo mode 1 renders mono; mode 2 with format 3 splits the viewport side by side.
inline constexpr LONG kMonoMode = 1;
inline constexpr LONG kSplitMode = 2;
inline constexpr LONG kSideBySideFormat = 3;
inline constexpr LONG kLeftEye = 1;
// Eye order 1 puts the left eye in the left half.
inline constexpr LONG kLeftEyeFirst = 1;
// Half the gap between the two halves of a split viewport, in pixels.
inline constexpr LONG kHalfSplitGap = 5;

// tan of half the field angle fovy (degrees), as gluPerspective takes it.
inline double HalfAngleTangent(double fovy) { return std::tan(fovy * kHalfDegreeRadians); }

inline bool AllFinite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace stratix::camera_gl
