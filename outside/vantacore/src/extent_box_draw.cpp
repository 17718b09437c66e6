#include "extent_box_draw.h"

#include "gl.h"

namespace vantacore {

void DrawExtentBox(const BoundingBox& world, const WKSPointZ& origin,
                   const float background[3]) {
  // Corner pairs that differ in one bit of BoundingBox::Corner's index are the box's edges.
  static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                        {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glLineWidth(1.0f);
  glColor3f(1.0f - background[0], 1.0f - background[1], 1.0f - background[2]);
  glBegin(GL_LINES);
  for (const auto& edge : kEdges)
    for (int corner : edge) {
      const WKSPointZ p = world.Corner(corner) - origin;
      glVertex3d(p.X, p.Y, p.Z);
    }
  glEnd();
}

}  // namespace vantacore
