/*
 * Picks a detail level for each terrain tile and draws the tiles with fixed-function OpenGL.
 * DrawTerrain binds the drape once, asks ChooseTileLevel about each tile, and for those in view
 * fetches the buffers of that tile and level from the context's resources and hands them to
 * DrawBuffers. Bounds are shifted to the terrain's local origin before testing, since the view's
 * matrices and the mesh vertices are relative to it.
 */
#include "terrain_draw.h"

#include "gl_resources.h"
#include "vantacore/draw_scene.h"

#include <algorithm>
#include <cmath>

namespace vantacore {

namespace {

// Clip coordinates of p (w = 1).
std::array<double, 4> Clip(const Matrix4& m, const WKSPointZ& p) {
  std::array<double, 4> c{};
  for (int row = 0; row < 4; ++row)
    c[std::size_t(row)] = m.At(row, 0) * p.X + m.At(row, 1) * p.Y + m.At(row, 2) * p.Z + m.At(row, 3);
  return c;
}

// True when the eight corners all lie beyond one plane of the view volume.
bool OutsideView(const Matrix4& clipFromLocal, const BoundingBox& box) {
  // Compared against w without dividing, so corners behind the eye need no special case. Corners
  // outside different planes do not cull the box, as it may still cross the view.
  int beyond[6] = {0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    const auto c = Clip(clipFromLocal, box.Corner(i));
    beyond[0] += c[0] < -c[3];
    beyond[1] += c[0] > c[3];
    beyond[2] += c[1] < -c[3];
    beyond[3] += c[1] > c[3];
    beyond[4] += c[2] < -c[3];
    beyond[5] += c[2] > c[3];
  }
  return std::any_of(beyond, beyond + 6, [](int n) { return n == 8; });
}

// Distance from the eye (the eye-space origin) to the box mapped into eye space.
double EyeDistance(const Matrix4& eyeFromLocal, const BoundingBox& box) {
  const BoundingBox eye = *eyeFromLocal.Apply(box);
  // A range that spans 0 adds nothing: x -3..5, y 4..10 and z -50..-3 give (0, 4, 3), a distance
  // of 5.
  const auto gap = [](double low, double high) { return low > 0 ? low : high < 0 ? -high : 0.0; };
  const WKSPointZ d{gap(eye.xmin, eye.xmax), gap(eye.ymin, eye.ymax), gap(eye.zmin, eye.zmax)};
  return d.Norm(2);
}

}  // namespace

int ChooseTileLevel(const TerrainSurface& terrain, int tile, const TerrainView& view,
                    const RenderOptions& options) {
  const MaybeBox& box = terrain.TileBounds(tile);
  // A tile without a single height has no bounds and is reported like one out of view.
  if (!box) return -1;
  const WKSPointZ& origin = terrain.Origin();
  const BoundingBox local = SpannedBox(box->Min() - origin, box->Max() - origin);
  if (OutsideView(view.projection * view.modelView, local)) return -1;
  if (!options.levelOfDetail) return 0;

  // Pixels per eye-space unit: at distance 1 in perspective, everywhere in orthographic.
  const Matrix4& p = view.projection;
  // A perspective projection takes w from eye-space z, so the third entry of its bottom row is not
  // 0.
  const bool orthographic = p.At(3, 2) == 0 && p.At(3, 3) != 0;
  // Clip space spans 2 units over the viewport height: with p.At(1, 1) = 2 and 800 pixels this is
  // 800 per unit, and at distance 400 the scale falls to 2.
  const double pixelsPerUnit = std::fabs(p.At(1, 1)) * view.viewportHeight / 2;
  double scale = pixelsPerUnit;
  if (!orthographic) {
    const double distance = EyeDistance(view.modelView, local);
    // The eye is inside the box, so no distance limits the error on screen; this also avoids
    // dividing by zero.
    if (distance <= 0) return 0;
    scale /= distance;
  }
  // Height errors are along local z; the view scales them by that axis' length.
  const Matrix4& mv = view.modelView;
  const double zLength = WKSPointZ{mv.At(0, 2), mv.At(1, 2), mv.At(2, 2)}.Norm(2);
  // From the coarsest down, the first level that fits is the one wanted, as
  // TerrainSurface::Measure keeps errors from shrinking with the level. A height error of 0.5 at 2
  // pixels per unit is 1 pixel. Level 0 is the fallback and is not tested.
  for (int level = terrain.Levels() - 1; level > 0; --level)
    if (terrain.TileError(tile, level) * zLength * scale <= options.pixelError) return level;
  return 0;
}

std::uint64_t DrawBuffers(const GpuMesh& buffers) {
  // With a buffer bound, the pointer arguments below are byte offsets into it. A vertex is a
  // 3-float position, a 3-float normal if lit, then 4 colour bytes, so the colour starts at byte
  // 24 or 12.
  glBindBuffer(GL_ARRAY_BUFFER, buffers.vertexBuffer);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, buffers.stride, nullptr);
  const std::size_t colourOffset = (buffers.lit ? 6 : 3) * sizeof(float);
  if (buffers.lit) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, buffers.stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnable(GL_LIGHTING);
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisable(GL_LIGHTING);
  }
  glEnableClientState(GL_COLOR_ARRAY);
  glColorPointer(4, GL_UNSIGNED_BYTE, buffers.stride, reinterpret_cast<const void*>(colourOffset));
  if (buffers.mode == GL_POINTS) glPointSize(buffers.size);
  if (buffers.mode == GL_LINES) glLineWidth(buffers.size);
  if (buffers.indexBuffer) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indexBuffer);
    glDrawElements(buffers.mode, buffers.count, buffers.indexType, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  } else {
    glDrawArrays(buffers.mode, 0, buffers.count);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return buffers.mode == GL_TRIANGLES ? std::uint64_t(buffers.count) / 3 : 0;
}

namespace {

// The drape's texture on the terrain's local coordinates (relative to its origin): s and t
// are the drape's column and row over its width and height, made by OpenGL from the
// vertex positions (object-linear generation), so the tiles need no texture coordinates.
bool BindDrape(const TerrainSurface& terrain, const std::shared_ptr<const TerrainSurface>& life,
               ContextResources& resources) {
  if (!terrain.HasDrape()) return false;
  const GLuint texture = resources.Texture(&terrain, life, terrain.Grid().drape);
  if (!texture) return false;
  const double* inv = terrain.DrapeInverse();
  const WKSPointZ& o = terrain.Origin();
  const double w = terrain.Grid().drape.width, h = terrain.Grid().drape.height;
  // The drape's inverse takes world coordinates, so the origin's share goes into the constant
  // term. With 10-unit pixels, a width of 512 and the origin 2560 units right of the drape's edge,
  // local x = 0 gives column 256 and s = 0.5.
  const GLdouble s[4] = {inv[1] / w, inv[2] / w, 0, (inv[0] + inv[1] * o.X + inv[2] * o.Y) / w};
  const GLdouble t[4] = {inv[4] / h, inv[5] / h, 0, (inv[3] + inv[4] * o.X + inv[5] * o.Y) / h};
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glTexGendv(GL_S, GL_OBJECT_PLANE, s);
  glTexGendv(GL_T, GL_OBJECT_PLANE, t);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_TEXTURE_2D);
  return true;
}

// Left enabled, the texture and its generated coordinates would colour whatever is drawn next.
void UnbindDrape() {
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace

void DrawTerrain(const std::shared_ptr<const TerrainSurface>& terrain, const TerrainView& view,
                 const RenderOptions& options, ContextResources& resources, FrameStats& stats) {
  const int levels = terrain->Levels();
  const bool draped = BindDrape(*terrain, terrain, resources);
  for (int tile = 0; tile < terrain->TileCount(); ++tile) {
    const int level = ChooseTileLevel(*terrain, tile, view, options);
    if (level < 0) {
      ++stats.tilesCulled;
      continue;
    }
    // Unique for each tile and level because level < levels: with 7 levels, tile 3 at level 2 is
    // part 23.
    const std::uint32_t part = std::uint32_t(tile) * std::uint32_t(levels) + std::uint32_t(level);
    const GpuMesh* buffers = resources.Get(terrain.get(), part, terrain,
                                           [&] { return terrain->BuildTileMesh(tile, level); });
    if (!buffers) continue;
    stats.triangles += DrawBuffers(*buffers);
    ++stats.tilesDrawn;
  }
  if (draped) UnbindDrape();
}

}  // namespace vantacore
