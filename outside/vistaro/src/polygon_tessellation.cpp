/*
 * Turns polygon rings into a flat list of triangle corners with the GLU tessellator. Tessellate
 * copies the points into a shared state, feeds each ring as a contour, and the callbacks append
 * corners or set the failure flag. The flag is read once the polygon is finished, and on failure
 * the output is emptied.
 */
#include "polygon_tessellation.h"

#include <GL/glu.h>

#include <array>
#include <deque>
#include <memory>

namespace vistaro {

namespace {

struct Tessellation {
  std::deque<std::array<double, 3>> vertices;  // stable addresses for the tessellator
  std::vector<WKSPointZ>* triangles = nullptr;
  bool failed = false;
};

// The callbacks run inside GLU (C code): nothing may throw out of them.
void OnBegin(GLenum) {}
void OnEdgeFlag(GLboolean) {}  // its presence makes the tessellator hand out triangles only
// vertex is the pointer given to gluTessVertex or made by OnCombine; data is the state passed to
// gluTessBeginPolygon.
void OnVertex(void* vertex, void* data) {
  auto* t = static_cast<Tessellation*>(data);
  const auto* p = static_cast<const double*>(vertex);
  try {
    t->triangles->push_back(WKSPointZ{p[0], p[1], p[2]});
  } catch (...) {
    t->failed = true;
  }
}
// Called where edges cross or points coincide and GLU needs a new vertex. Appending to the deque
// leaves the addresses GLU already holds valid. The weights are ignored because vertices carry
// nothing but coordinates.
void OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
  auto* t = static_cast<Tessellation*>(data);
  try {
    t->vertices.push_back({coords[0], coords[1], coords[2]});
    *out = t->vertices.back().data();
  } catch (...) {
    t->failed = true;
    *out = nullptr;
  }
}
void OnError(GLenum, void* data) { static_cast<Tessellation*>(data)->failed = true; }

struct TessDeleter {
  void operator()(GLUtesselator* tess) const { gluDeleteTess(tess); }
};

}  // namespace

bool Tessellate(const std::vector<Ring>& rings, std::vector<WKSPointZ>* triangles) {
  triangles->clear();
  // The owner deletes the tessellator on every return path.
  std::unique_ptr<GLUtesselator, TessDeleter> tess(gluNewTess());
  if (!tess) return false;
  Tessellation state;
  state.triangles = triangles;
  try {
    for (const Ring& ring : rings)
      for (const WKSPointZ& p : ring) state.vertices.push_back({p.X, p.Y, p.Z});
  } catch (...) {
    return false;
  }
  GLUtesselator* t = tess.get();
  gluTessCallback(t, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&OnBegin));
  gluTessCallback(t, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(&OnEdgeFlag));
  gluTessCallback(t, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
  gluTessCallback(t, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
  gluTessCallback(t, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&OnError));
  // A region inside an odd number of rings is filled, whichever way the rings run: inside the
  // outer ring is 1, a hole in it is 2, an island in that hole is 3.
  gluTessProperty(t, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  // Fixes the projection along Z, so heights do not influence the triangulation but stay in the
  // output corners.
  gluTessNormal(t, 0, 0, 1);
  gluTessBeginPolygon(t, &state);
  // Runs on across the rings, matching the copy order above: rings of 4 and 3 points use entries 0
  // to 3 and 4 to 6.
  std::size_t next = 0;
  for (const Ring& ring : rings) {
    gluTessBeginContour(t);
    for (std::size_t i = 0; i < ring.size(); ++i, ++next) {
      double* at = state.vertices[next].data();
      // The same address serves as the coordinates and as the pointer OnVertex gets back.
      gluTessVertex(t, at, at);
    }
    gluTessEndContour(t);
  }
  gluTessEndPolygon(t);
  // Corners must come in threes. Empty input passes this test and gives success with no triangles.
  if (state.failed || triangles->size() % 3 != 0) {
    triangles->clear();
    return false;
  }
  return true;
}

}  // namespace vistaro
