/*
 * Builds a solid box of one colour as a triangle mesh. The box's centre becomes the mesh origin,
 * six passes over axis and side each append four vertices and two triangles, and the bounds are
 * computed last, once the vertices are in place.
 */
#include "box_mesh.h"

namespace vistaro {

vantacore::Mesh BoxMesh(const BoundingBox& box, Rgb color) {
  vantacore::Mesh mesh;
  mesh.kind = vantacore::Mesh::Kind::Triangles;
  const WKSPointZ low{box.xmin, box.ymin, box.zmin}, high{box.xmax, box.ymax, box.zmax};
  // Vertices are stored as floats relative to the centre, which keeps them precise far from zero:
  // x from 500000 to 500010 gives origin 500005 and offsets -5 and 5.
  mesh.origin = 0.5 * (low + high);
  const WKSPointZ half = 0.5 * (high - low);
  // Each face: its axis, its side, and the two axes spanning it.
  for (int axis = 0; axis < 3; ++axis)
    for (int side = -1; side <= 1; side += 2) {
      // Cyclic order keeps (u, v, axis) right-handed, so one winding per side serves all three
      // axes: axis 1 gives u = 2, v = 0.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      // Taken before the face's vertices are appended; faces share no vertices because their
      // normals differ.
      const std::uint32_t base = std::uint32_t(mesh.VertexCount());
      for (int corner = 0; corner < 4; ++corner) {
        double p[3];
        double n[3] = {0, 0, 0};
        const double h[3] = {half.X, half.Y, half.Z};
        p[axis] = side * h[axis];
        // Bit 0 of corner picks the sign along u, bit 1 the sign along v: corner 1 is (+u, -v),
        // corner 2 is (-u, +v).
        p[u] = ((corner & 1) ? 1 : -1) * h[u];
        p[v] = ((corner & 2) ? 1 : -1) * h[v];
        n[axis] = side;
        mesh.positions.insert(mesh.positions.end(), {float(p[0]), float(p[1]), float(p[2])});
        mesh.normals.insert(mesh.normals.end(), {float(n[0]), float(n[1]), float(n[2])});
        mesh.colors.insert(mesh.colors.end(), {color.red, color.green, color.blue, std::uint8_t(255)});
      }
      // Counter-clockwise seen from outside (the lighting takes that side as the front).
      if (side > 0)
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
      else
        mesh.indices.insert(mesh.indices.end(), {base, base + 3, base + 1, base, base + 2, base + 3});
    }
  mesh.ComputeBounds();
  return mesh;
}

}  // namespace vistaro
