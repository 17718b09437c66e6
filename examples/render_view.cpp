// A host that draws: a seeded procedural terrain with a few boxes, seen by the main
// viewer's camera, rendered off screen through the viewer core's OffScreenRenderer
// (made by class identifier) and written as a PNG file.
//   render_view [out.png] [width] [height] [--stereo | --anaglyph | --ortho]
#include "vantacore/png.h"
#include "vistaro/content.h"
#include "vistaro/model.h"

#include "obcore/obcore.h"
#include "platform/kernel.h"
#include "stratix/host/offscreen.h"
#include "stratix/interfaces/camera.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

ComPtr<IGeoPoint> Point(double x, double y, double z) {
  ComPtr<IGeoPoint> p = ObCreate<IGeoPoint>(CLSID_PointGeometry);
  if (p) {
    p->PutCoords(x, y);
    p->PutZ(z);
  }
  return p;
}

// The unsigned cast prints the HRESULT's bits in the usual form, E_FAIL as 0x80004005; the 1
// returned becomes main's exit status.
int Fail(const char* what, HRESULT hr) {
  std::fprintf(stderr, "render_view: %s failed (0x%08X)\n", what, unsigned(hr));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* out = argc > 1 ? argv[1] : "view.png";
  const LONG width = argc > 2 ? std::atoi(argv[2]) : 800;
  const LONG height = argc > 3 ? std::atoi(argv[3]) : 500;
  // Read from the fourth argument only, so file, width and height must come before it. Text that
  // matches no mode leaves the camera as set up for all of them.
  const std::string mode = argc > 4 ? argv[4] : "";

  vistaro::SceneBuilder build;
  if (!build) return Fail("the scene", E_FAIL);
  vistaro::ProceduralTerrain terrain;
  // 513 posts 10 apart leave 512 intervals, 5120 units a side: the ortho box below covers that
  // extent, and the camera aims at its middle, 2560.
  terrain.columns = terrain.rows = 513;
  terrain.cellSize = 10;
  terrain.height = 600;
  HRESULT hr = vistaro::AddProceduralTerrainLayer(build.scene(), nullptr, u"terrain", terrain, {},
                                                  nullptr);
  if (FAILED(hr)) return Fail("the terrain", hr);
  // Each tower is 200 wide and starts 500 after the last: x runs 1500 to 1700 for i = 0 and 3000
  // to 3200 for i = 3. A tower that fails to be added does not stop the run.
  for (int i = 0; i < 4; ++i)
    vistaro::AddBoxLayer(build.scene(), nullptr, u"tower",
                         {1500.0 + 500 * i, 2000, 300, 1700.0 + 500 * i, 2200, 900},
                         {200, 60, 40}, nullptr);
  ComPtr<IHostSceneGraph> graph;
  build.scene()->GetSceneGraph(graph.put());
  graph->SetBackgroundColor(0.55f, 0.7f, 0.9f);

  ComPtr<IHostViewer> viewer = build.Viewer(u"Main");
  ComPtr<ICamera> camera;
  if (!viewer || FAILED(viewer->GetCamera(camera.put()))) return Fail("the viewer", E_FAIL);
  // From 4760 in front of the target and 2600 above it, the view looks down at about 29 degrees.
  camera->SetObserver(Point(2560, -2200, 2600).get());
  camera->SetTarget(Point(2560, 2560, 0).get());
  ComPtr<IGeoVector3D> up = ObCreate<IGeoVector3D>(CLSID_Vector3DGeometry);
  up->PutComponents(0, 0, 1);
  camera->SetUpDirection(up.get());
  if (mode == "--stereo" || mode == "--anaglyph") {
    ComPtr<IStereoCamera> stereo = camera.query<IStereoCamera>();
    camera->SetStereoMode(2);
    stereo->SetStereoFormat(mode == "--stereo" ? 3 : 1);
    // The up vector was first given before stereo mode was on, so it is given again here.
    camera->SetUpDirection(up.get());  // computes the right direction in stereo mode
  } else if (mode == "--ortho") {
    camera->SetProjectionType(CameraProjectionOrtho);
    // The output size is set before the zoom, so the square extent is framed for the image's own
    // shape, 8:5 by default.
    camera->SetViewport(0, 0, width, height);
    ComPtr<IGeoEnvelope> box = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
    box->PutCoords(0, 0, 5120, 5120);
    camera->ZoomToExtent(box.get());
  }

  ComPtr<IHostViewerWindows> windows = com_query<IHostViewerWindows>(build.scene());
  // The renderer is asked below for the active viewer, so this one must be made active first.
  windows->SetActiveViewer(viewer.get());
  ComPtr<IOffScreenRenderer> renderer = ObCreate<IOffScreenRenderer>(CLSID_OffScreenRenderer);
  if (!renderer) return Fail("the off-screen renderer", E_FAIL);
  if (FAILED(hr = renderer->SetRendererSize(zephraOffScreenRenderActiveViewer, width, height)))
    return Fail("SetRendererSize", hr);
  BYTE* pixels = nullptr;
  BITMAPINFO* info = nullptr;
  if (FAILED(hr = renderer->GetBitmap(&pixels, &info))) return Fail("GetBitmap", hr);
  hr = vantacore::WritePng(out, info, pixels);
  // Both blocks belong to the caller once GetBitmap succeeds; they are freed before hr is tested,
  // so a failed write releases them too.
  CoTaskMemFree(pixels);
  CoTaskMemFree(info);
  if (FAILED(hr)) return Fail("writing the PNG", hr);
  std::printf("wrote %s (%d x %d)\n", out, int(width), int(height));
  return 0;
}
