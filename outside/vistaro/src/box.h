// The affine maps of transform nodes, for node extents.
#pragma once

#include "stratix/host/bounding_box.h"
#include "stratix/host/wkspointz.h"

#include <array>

namespace vistaro {

// p -> m p + t.
struct Affine {
  std::array<std::array<double, 3>, 3> m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  WKSPointZ t{0, 0, 0};

  WKSPointZ Apply(const WKSPointZ& p) const;
  // this applied after inner: p -> this(inner(p)).
  Affine After(const Affine& inner) const;
  // The box's eight corners mapped, boxed again.
  MaybeBox Apply(const MaybeBox& box) const;
  // The map as a 4x4 matrix on column vectors (x, y, z, 1), column-major: row r,
  // column c at index c * 4 + r (the layout OpenGL takes).
  std::array<double, 16> ColumnMajor() const;
};

// What a transform node does to its children: scale about the centre, rotate about it
// (x first, then y, then z; degrees, counter-clockwise about each axis), then translate:
//   T(translation) * T(centre) * Rz * Ry * Rx * S * T(-centre).
Affine TransformAffine(const WKSPointZ& scale, const WKSPointZ& rotationXyz,
                       const WKSPointZ& centre, const WKSPointZ& translation);

}  // namespace vistaro
