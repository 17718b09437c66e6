// The content construction API (vistaro/content.h) and the drawing API (vistaro/draw.h).
#include "vistaro/content.h"
#include "vistaro/draw.h"

#include "box_mesh.h"
#include "gdal_support.h"
#include "geometry_objects.h"
#include "layer.h"
#include "obj_mesh.h"
#include "scene.h"
#include "terrain_grid.h"
#include "vector_data.h"
#include "viewer.h"

#include "obcore/obcore.h"

#include <cmath>
#include <new>

namespace vistaro {

namespace {

// A new visible layer holding content, with its extent, added under parent.
HRESULT PlaceContent(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                     std::shared_ptr<const LayerContent> content, IHostLayer** layer) {
  // A null name gives the layer an empty name.
  ComPtr<Layer> made = MakeObject<Layer>(name ? name : u"", LayerOptions{});
  // The bounds must be read here, before content is moved into the layer below.
  ComPtr<IGeoEnvelope> extent = NewEnvelope(content->GetBounds());
  if (!made || !extent) return E_OUTOFMEMORY;
  made->SetExtent(extent.get());
  made->SetContent(std::move(content));
  // The layer has its extent and content before the scene gets it, so a failure up to here leaves
  // the scene untouched.
  const HRESULT hr = scene->AddLayer(made.get(), parent);
  if (FAILED(hr)) return hr;
  // A caller that passes no out pointer still gets the layer added; the scene keeps it, and the
  // local reference goes away on return.
  return layer ? HandOut<IHostLayer>(made, layer) : S_OK;
}

// The scene's reference (WKT), or nothing for a scene that is not the host's.
bool SceneReference(IHostScene* scene, std::string* wkt) {
  // From gives an empty pointer for a scene of another implementation, which the callers turn into
  // E_INVALIDARG.
  ComPtr<Scene> own = Scene::From(scene);
  if (!own) return false;
  *wkt = own->SpatialReference();
  return true;
}

using GridSource = HRESULT (*)(const void* context, const std::string& sceneWkt,
                               vantacore::HeightGrid* grid);

// The shared path of the three terrain functions: source fills the grid from context, then the
// grid is coloured, made into a surface and placed as a layer. Source runs before this returns, so
// context may point at the caller's locals or arguments.
HRESULT AddTerrain(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                   const TerrainOptions& options, IHostLayer** layer, GridSource source,
                   const void* context) {
  // Cleared first, so that a failure on the way leaves the caller a null pointer and not a stale
  // one.
  if (layer) *layer = nullptr;
  std::string wkt;
  if (!SceneReference(scene, &wkt)) return E_INVALIDARG;
  try {
    vantacore::HeightGrid grid;
    HRESULT hr = source(context, wkt, &grid);
    // Colouring works on the grid that source has filled, so it runs only after source succeeded;
    // either failure ends in the check below.
    if (SUCCEEDED(hr)) hr = ColorHeightGrid(options, wkt, &grid);
    if (FAILED(hr)) return hr;
    // The grid is moved into the surface and must not be used after this line.
    auto terrain = vantacore::TerrainSurface::Make(std::move(grid));
    if (!terrain) return VISTARO_E_WRONG_KIND;  // no post with data, or a degenerate grid
    auto content = std::make_shared<LayerContent>();
    content->items.emplace_back(std::move(terrain));
    return PlaceContent(scene, parent, name, std::move(content), layer);
  } catch (const std::bad_alloc&) {
    // Caught here so that running out of memory reaches the caller as a result code and not as an
    // exception.
    return E_OUTOFMEMORY;
  }
}

// A layer of what load(scene reference, content) reads.
template <class Load>
HRESULT AddLoaded(IHostScene* scene, IHostLayer* parent, const OLECHAR* name, IHostLayer** layer,
                  Load&& load) {
  if (layer) *layer = nullptr;
  std::string wkt;
  if (!SceneReference(scene, &wkt)) return E_INVALIDARG;
  try {
    auto content = std::make_shared<LayerContent>();
    // Load fills content in place; when it fails, whatever it had read is dropped with content,
    // since nothing has been added to the scene yet.
    const HRESULT hr = load(wkt, content.get());
    if (FAILED(hr)) return hr;
    return PlaceContent(scene, parent, name, std::move(content), layer);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// Carries the arguments of AddHeightGridLayer through the untyped context pointer. It borrows both
// arrays, which must stay valid until AddTerrain returns.
struct MemoryGrid {
  int columns, rows;
  const float* heights;
  const double* geoTransform;
};

}  // namespace

HRESULT SetSceneSpatialReference(IHostScene* scene, const char* definition) {
  ComPtr<Scene> own = Scene::From(scene);
  if (!own || !definition) return E_INVALIDARG;
  // Empty for a definition that cannot be read, and also for an empty string, so the scene's
  // reference cannot be cleared through this function.
  Reference reference = ReadReference(definition);
  if (!reference) return E_INVALIDARG;
  try {
    // Whatever form the definition had (EPSG code, PROJ string or WKT), the scene is given WKT,
    // the form in which the loaders receive it.
    own->SetSpatialReference(ToWkt(reference.get()));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT AddTerrainLayer(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                        const char* path, const TerrainOptions& options, IHostLayer** layer) {
  // A lambda without captures converts to the GridSource function pointer, so the path has to
  // travel as context.
  return AddTerrain(
      scene, parent, name, options, layer,
      [](const void* context, const std::string& wkt, vantacore::HeightGrid* grid) {
        return ReadHeightGrid(static_cast<const char*>(context), wkt, grid);
      },
      path);
}

HRESULT AddHeightGridLayer(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                           int columns, int rows, const float* heights,
                           const double geoTransform[6], const TerrainOptions& options,
                           IHostLayer** layer) {
  const MemoryGrid source{columns, rows, heights, geoTransform};
  return AddTerrain(
      scene, parent, name, options, layer,
      [](const void* context, const std::string&, vantacore::HeightGrid* grid) {
        // The scene's reference is left out of this call: the heights and their geotransform are
        // passed on as they are, and only the colouring gets the reference.
        const auto* g = static_cast<const MemoryGrid*>(context);
        return CopyHeightGrid(g->columns, g->rows, g->heights, g->geoTransform, grid);
      },
      &source);
}

HRESULT AddProceduralTerrainLayer(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                                  const ProceduralTerrain& terrain, const TerrainOptions& options,
                                  IHostLayer** layer) {
  return AddTerrain(
      scene, parent, name, options, layer,
      [](const void* context, const std::string&, vantacore::HeightGrid* grid) {
        return GenerateHeightGrid(*static_cast<const ProceduralTerrain*>(context), grid);
      },
      &terrain);
}

HRESULT AddVectorLayer(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                       const char* path, const VectorOptions& options, IHostLayer** layer) {
  // Capturing by reference works because AddLoaded calls the lambda before it returns and does not
  // keep it.
  return AddLoaded(scene, parent, name, layer, [&](const std::string& wkt, LayerContent* content) {
    return ReadVectorFile(path, wkt, options, content);
  });
}

HRESULT AddMeshLayer(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                     const char* path, const MeshOptions& options, IHostLayer** layer) {
  // The reference is ignored: the file's coordinates are not transformed into the scene's
  // reference on this path.
  return AddLoaded(scene, parent, name, layer, [&](const std::string&, LayerContent* content) {
    return ReadObjFile(path, options, content);
  });
}

HRESULT AddBoxLayer(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                    const BoundingBox& box, Rgb color, IHostLayer** layer) {
  if (layer) *layer = nullptr;
  // This path does not go through SceneReference, so it checks for the host's own scene itself.
  if (!Scene::From(scene)) return E_INVALIDARG;
  const double bounds[6] = {box.xmin, box.ymin, box.zmin, box.xmax, box.ymax, box.zmax};
  // NaN needs this check of its own: every ordering comparison with NaN is false, so the test
  // below would let it pass.
  for (double v : bounds)
    if (!std::isfinite(v)) return E_INVALIDARG;
  // Equal bounds are accepted, so a box may be flat: zmin = zmax = 0 passes, zmin = 1 with zmax =
  // 0 does not.
  if (box.xmin > box.xmax || box.ymin > box.ymax || box.zmin > box.zmax) return E_INVALIDARG;
  try {
    auto content = std::make_shared<LayerContent>();
    content->items.emplace_back(std::make_shared<const vantacore::Mesh>(BoxMesh(box, color)));
    return PlaceContent(scene, parent, name, std::move(content), layer);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT DrawViewer(IHostViewer* viewer, LONG width, LONG height,
                   const vantacore::RenderOptions& options, vantacore::FrameStats* stats) {
  // Drawing needs the host's own Viewer object behind the interface; another implementation of
  // IHostViewer is refused.
  ComPtr<Viewer> own = Viewer::From(viewer);
  if (!own) return E_INVALIDARG;
  return own->Draw(width, height, options, stats);
}

HRESULT BuildDrawScene(IHostScene* scene, vantacore::DrawScene* frame) {
  if (!frame) return E_POINTER;
  ComPtr<IHostSceneGraph> graph;
  if (!Scene::From(scene) || FAILED(scene->GetSceneGraph(graph.put())) || !graph)
    return E_INVALIDARG;
  // The static cast has no check of its own. It relies on the Scene::From test above, by which the
  // graph comes from the host's own scene.
  ComPtr<SceneGraph> own(static_cast<SceneGraph*>(graph.get()));
  try {
    return own->FillDrawScene(frame);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace vistaro
