// The layers of one eye: the sun's light, the opaque layers, then the blended ones from
// the farthest to the nearest (by the centre of their bounds). A blended layer is drawn
// twice: into the depth buffer alone, then in colour where it is nearest, so that each
// pixel blends the layer's front surface once (not every surface of it behind).
#include "layer_draw.h"

#include "gl.h"
#include "gl_resources.h"
#include "terrain_draw.h"

#include <algorithm>
#include <vector>

namespace vantacore {

namespace {

Matrix4 CurrentMatrix(GLenum which) {
  double values[16];
  glGetDoublev(which, values);
  return Matrix4::FromColumnMajor(values);
}

// A directional light towards the sun, given while the model-view matrix is the view
// alone (the light's direction is then in world axes). The contrast is the diffuse share.
void SetSunLight(const DrawScene& scene) {
  const float diffuse = float(std::clamp(scene.sunContrast, 0, 100)) / 100.0f;
  const float ambient = 1.0f - diffuse;
  const GLfloat none[] = {0, 0, 0, 1};
  const GLfloat ambientLight[] = {ambient, ambient, ambient, 1};
  const GLfloat diffuseLight[] = {diffuse, diffuse, diffuse, 1};
  const GLfloat direction[] = {float(scene.sun.X), float(scene.sun.Y), float(scene.sun.Z), 0};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambientLight);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuseLight);
  glLightfv(GL_LIGHT0, GL_SPECULAR, none);
  glLightfv(GL_LIGHT0, GL_POSITION, direction);
  glEnable(GL_LIGHT0);
  glEnable(GL_NORMALIZE);  // the vertical exaggeration and layer scales stretch normals
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  const GLfloat black[] = {0, 0, 0, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
}

void DrawOneLayer(const DrawLayer& layer, const Matrix4& base, const Matrix4& view,
               const Matrix4& projection, int viewportHeight, const RenderOptions& options,
               ContextResources& resources, FrameStats& stats) {
  const Matrix4 toCamera = base * layer.matrix;
  for (const Drawable& item : layer.items) {
    if (const auto* mesh = std::get_if<std::shared_ptr<const Mesh>>(&item)) {
      if (!*mesh) continue;
      const GpuMesh* buffers = resources.Get(mesh->get(), 0, *mesh,
                                             [&]() -> const Mesh& { return **mesh; });
      if (!buffers) continue;
      const Matrix4 local = toCamera * Matrix4::Translation((*mesh)->origin);
      glPushMatrix();
      glMultMatrixd(local.m.data());
      stats.triangles += DrawBuffers(*buffers);
      glPopMatrix();
      continue;
    }
    const auto& terrain = std::get<std::shared_ptr<const TerrainSurface>>(item);
    if (!terrain) continue;
    const Matrix4 local = toCamera * Matrix4::Translation(terrain->Origin());
    glPushMatrix();
    glMultMatrixd(local.m.data());
    DrawTerrain(terrain, TerrainView{view * local, projection, viewportHeight}, options, resources,
                stats);
    glPopMatrix();
  }
}

}  // namespace

void DrawLayers(const DrawScene& scene, const Matrix4& base, const RenderOptions& options,
                ContextResources& resources, FrameStats& stats) {
  glMatrixMode(GL_MODELVIEW);
  const Matrix4 view = CurrentMatrix(GL_MODELVIEW_MATRIX);
  const Matrix4 projection = CurrentMatrix(GL_PROJECTION_MATRIX);
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);

  SetSunLight(scene);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_TEXTURE_2D);

  std::vector<std::pair<double, const DrawLayer*>> blended;
  for (const DrawLayer& layer : scene.layers) {
    if (!(layer.opacity > 0)) continue;
    if (layer.opacity < 1) {
      const MaybeBox box = layer.WorldBounds();
      if (!box) continue;
      const double depth = -(view * base).Apply(box->Centre()).Z;
      blended.emplace_back(depth, &layer);
      continue;
    }
    DrawOneLayer(layer, base, view, projection, viewport[3], options, resources, stats);
  }
  if (blended.empty()) return;

  std::stable_sort(blended.begin(), blended.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);  // an anaglyph eye writes some channels only
  glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
  for (const auto& [depth, layer] : blended) {
    glDisable(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_TRUE);
    FrameStats depthPass;
    DrawOneLayer(*layer, base, view, projection, viewport[3], options, resources, depthPass);
    glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendColor(0, 0, 0, GLfloat(layer->opacity));
    DrawOneLayer(*layer, base, view, projection, viewport[3], options, resources, stats);
    ++stats.layersBlended;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace vantacore
