// Axis-aligned boxes and the affine maps of transform nodes, for node extents.
#pragma once

#include <array>

namespace vistaro {

using Vec3 = std::array<double, 3>;

struct Box {
  Vec3 lo{};
  Vec3 hi{};
  bool empty = true;

  void Add(const Vec3& p);
  void Add(const Box& other);
};

// p -> m p + t.
struct Affine {
  std::array<Vec3, 3> m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  Vec3 t{};

  Vec3 Apply(const Vec3& p) const;
  // this applied after inner: p -> this(inner(p)).
  Affine After(const Affine& inner) const;
  // The box's eight corners mapped, boxed again.
  Box Apply(const Box& box) const;
  // The map as a 4x4 matrix on column vectors (x, y, z, 1), column-major: row r,
  // column c at index c * 4 + r (the layout OpenGL takes).
  std::array<double, 16> ColumnMajor() const;
};

// What a transform node does to its children: scale about the centre, rotate about it
// (x first, then y, then z; degrees, counter-clockwise about each axis), then translate:
//   T(translation) * T(centre) * Rz * Ry * Rx * S * T(-centre).
Affine TransformAffine(const Vec3& scale, const Vec3& rotationXyz, const Vec3& centre,
                       const Vec3& translation);

}  // namespace vistaro
