// The frame: background, local origin, then per eye the camera's projection and
// model-view followed by the layers.
#include "vantacore/render_frame.h"

#include "gl.h"
#include "extent_box_draw.h"
#include "gl_resources.h"
#include "layer_draw.h"

#include "obcore/obcore.h"
#include "stratix/interfaces/camera.h"

#include <chrono>
#include <new>

namespace vantacore {

namespace {

constexpr LONG kMono = 1;
constexpr LONG kSplitMode = 2;       // with the side-by-side format: the viewport is split
constexpr LONG kSideBySideFormat = 3;
constexpr LONG kLeftEye = 1;
constexpr LONG kRightEye = 2;

ComPtr<IGeoEnvelope> EnvelopeOf(const BoundingBox& box) {
  ComPtr<IGeoEnvelope> envelope = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  if (!envelope) return {};
  envelope->PutCoords(box.xmin, box.ymin, box.xmax, box.ymax);
  envelope->PutZMin(box.zmin);
  envelope->PutZMax(box.zmax);
  return envelope;
}

// glClear ignores the viewport but honours the scissor box, so the scissor confines the clear to
// the camera's part of the window. The test is off on return.
void ClearViewport(const LONG viewport[4], GLbitfield what) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
  glClear(what);
  glDisable(GL_SCISSOR_TEST);
}

// What both eyes share, so that DrawEye can run once or twice with just the camera and buffer
// state changed between. It holds references and raw pointers, so the objects in DrawEyes must
// outlive it.
struct Frame {
  ICamera* camera;
  const DrawScene& scene;
  const RenderOptions& options;
  FrameStats& stats;
  ContextResources& resources;
  IGeoEnvelope* box;
  const BoundingBox& world;
  WKSPointZ origin;
  Matrix4 base;

  void DrawEye() {
    const auto start = std::chrono::steady_clock::now();
    camera->SetupProjection(box, &origin);
    camera->ApplyModelView();
    stats.cameraSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    DrawLayers(scene, base, options, resources, stats);
    if (scene.extentBox) DrawExtentBox(world, origin, scene.background);
  }
};

// The eyes of one frame on the cleared viewport; throws std::bad_alloc.
HRESULT DrawEyes(ICamera* camera, const DrawScene& scene, const RenderOptions& options,
                 FrameStats& counts, ContextResources& resources) {
  const MaybeBox world = scene.WorldBounds();
  // An empty scene is not an error: the viewport has been cleared and shows the background.
  if (!world) return S_OK;
  ComPtr<IGeoEnvelope> box = EnvelopeOf(*world);
  if (!box) return E_FAIL;
  // Vertices are drawn relative to the centre of the scene's plan.
  const WKSPointZ origin{world->Centre().X, world->Centre().Y, 0};
  // Single-precision vertices lose detail far from zero: near 6,000,000 neighbouring floats are
  // 0.5 apart. The camera and the base matrix must use the same origin, or the layers shift
  // against the view.
  camera->SetLocalOrigin(origin.X, origin.Y, origin.Z);
  // Matrices act on column vectors, so base scales heights first and then moves the plan to the
  // origin.
  Frame frame{camera, scene, options, counts, resources, box.get(), *world, origin,
              Matrix4::Translation(-1.0 * origin) *
                  Matrix4::Scaling(1, 1, scene.verticalExaggeration)};

  LONG mode = kMono;
  camera->GetStereoMode(&mode);
  ComPtr<IStereoCamera> stereo = com_query<IStereoCamera>(camera);
  if (mode == kMono || !stereo) {
    frame.DrawEye();
    return S_OK;
  }
  LONG format = 0, eye = kLeftEye;
  stereo->GetStereoFormat(&format);
  stereo->GetStereoEye(&eye);
  GLboolean stereoBuffers = GL_FALSE;
  glGetBooleanv(GL_STEREO, &stereoBuffers);
  const bool split = mode == kSplitMode && format == kSideBySideFormat;
  // Without a split viewport or stereo buffers both eyes share the same pixels and are told apart
  // by colour: red for the left, green and blue for the right.
  const bool anaglyph = !split && !stereoBuffers;
  LONG viewport[4] = {0, 0, 0, 0};
  camera->GetViewport(&viewport[0], &viewport[1], &viewport[2], &viewport[3]);
  for (LONG pass : {kLeftEye, kRightEye}) {
    stereo->SetStereoEye(pass);
    if (!split && stereoBuffers) glDrawBuffer(pass == kLeftEye ? GL_BACK_LEFT : GL_BACK_RIGHT);
    if (anaglyph) {
      const GLboolean left = pass == kLeftEye ? GL_TRUE : GL_FALSE;
      glColorMask(left, !left, !left, GL_TRUE);
      // The left eye's depths would otherwise hide parts of the right eye's picture; the colour
      // stays, as it holds the left eye's red.
      if (pass == kRightEye) ClearViewport(viewport, GL_DEPTH_BUFFER_BIT);
    }
    frame.DrawEye();
  }
  if (!split && stereoBuffers) glDrawBuffer(GL_BACK);
  stereo->SetStereoEye(eye);
  return S_OK;
}

}  // namespace

HRESULT RenderFrame(ICamera* camera, const DrawScene& scene, const RenderOptions& options,
                    FrameStats* stats) {
  if (!camera) return E_POINTER;
  FrameStats unused;
  FrameStats& counts = stats ? *stats : unused;
  counts = FrameStats{};
  ContextResources& resources = CurrentResources();
  resources.BeginFrame();

  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT |
               GL_TEXTURE_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_SCISSOR_BIT | GL_CURRENT_BIT);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);

  LONG viewport[4] = {0, 0, 0, 0};
  camera->GetViewport(&viewport[0], &viewport[1], &viewport[2], &viewport[3]);
  // A clear obeys the colour and depth masks, so masks left closed by the caller would keep old
  // pixels or depths.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(scene.background[0], scene.background[1], scene.background[2], 1.0f);
  glClearDepth(1.0);
  ClearViewport(viewport, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  HRESULT result = S_OK;
  try {
    result = DrawEyes(camera, scene, options, counts, resources);
  } catch (const std::bad_alloc&) {
    // Caught here so that the attributes pushed above are still popped; unbalanced pushes would
    // fill OpenGL's attribute stacks.
    result = E_OUTOFMEMORY;
  }

  glPopClientAttrib();
  glPopAttrib();
  // The matrix mode is not among the pushed groups, so it is set outright.
  glMatrixMode(GL_MODELVIEW);
  return result;
}

}  // namespace vantacore
