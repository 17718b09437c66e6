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
bool OutsideView(const Matrix4& clipFromLocal, const Bounds& box) {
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
double EyeDistance(const Matrix4& eyeFromLocal, const Bounds& box) {
  const Bounds eye = eyeFromLocal.Apply(box);
  const auto gap = [](double low, double high) { return low > 0 ? low : high < 0 ? -high : 0.0; };
  const WKSPointZ d{gap(eye.min.X, eye.max.X), gap(eye.min.Y, eye.max.Y), gap(eye.min.Z, eye.max.Z)};
  return d.Norm(2);
}

Bounds Local(const Bounds& box, const WKSPointZ& origin) {
  Bounds local;
  local.Add(box.min - origin);
  local.Add(box.max - origin);
  return local;
}

}  // namespace

int ChooseTileLevel(const TerrainSurface& terrain, int tile, const TerrainView& view,
                    const RenderOptions& options) {
  const Bounds& box = terrain.TileBounds(tile);
  if (box.empty) return -1;
  const Bounds local = Local(box, terrain.Origin());
  if (OutsideView(view.projection * view.modelView, local)) return -1;
  if (!options.levelOfDetail) return 0;

  // Pixels per eye-space unit: at distance 1 in perspective, everywhere in orthographic.
  const Matrix4& p = view.projection;
  const bool orthographic = p.At(3, 2) == 0 && p.At(3, 3) != 0;
  const double pixelsPerUnit = std::fabs(p.At(1, 1)) * view.viewportHeight / 2;
  double scale = pixelsPerUnit;
  if (!orthographic) {
    const double distance = EyeDistance(view.modelView, local);
    if (distance <= 0) return 0;
    scale /= distance;
  }
  // Height errors are along local z; the view scales them by that axis' length.
  const Matrix4& mv = view.modelView;
  const double zLength = WKSPointZ{mv.At(0, 2), mv.At(1, 2), mv.At(2, 2)}.Norm(2);
  for (int level = terrain.Levels() - 1; level > 0; --level)
    if (terrain.TileError(tile, level) * zLength * scale <= options.pixelError) return level;
  return 0;
}

std::uint64_t DrawBuffers(const GpuMesh& buffers) {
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

void DrawTerrain(const std::shared_ptr<const TerrainSurface>& terrain, const TerrainView& view,
                 const RenderOptions& options, ContextResources& resources, FrameStats& stats) {
  const int levels = terrain->Levels();
  for (int tile = 0; tile < terrain->TileCount(); ++tile) {
    const int level = ChooseTileLevel(*terrain, tile, view, options);
    if (level < 0) {
      ++stats.tilesCulled;
      continue;
    }
    const std::uint32_t part = std::uint32_t(tile) * std::uint32_t(levels) + std::uint32_t(level);
    const GpuMesh* buffers = resources.Get(terrain.get(), part, terrain,
                                           [&] { return terrain->BuildTileMesh(tile, level); });
    if (!buffers) continue;
    stats.triangles += DrawBuffers(*buffers);
    ++stats.tilesDrawn;
  }
}

}  // namespace vantacore
