/*
 * Reads an OBJ file into a single triangle mesh. tinyobjloader parses and triangulates the file,
 * then each triangle's indices are checked, its corners are placed by scale and origin, and colour
 * and normals are chosen before MeshBuilder takes the vertices. The content receives its item as
 * the last step, so a failed read leaves it as it was.
 */
#include "obj_mesh.h"

#include "mesh_builder.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>

namespace vistaro {

namespace {

std::uint8_t Channel(tinyobj::real_t value) {
  // NaN passes through clamp and has no usable rounding, so it becomes 0 here. Finite values are
  // clamped first: 0.5 gives 127.5 and rounds to 128, while 2.0 gives 255.
  if (!std::isfinite(value)) return 0;
  return std::uint8_t(std::lround(std::clamp<double>(value, 0.0, 1.0) * 255.0));
}

}  // namespace

HRESULT ReadObjFile(const char* path, const MeshOptions& options, LayerContent* content) {
  std::error_code error;
  // With the error_code overload, a failing file query returns false instead of throwing.
  if (!path || !std::filesystem::is_regular_file(path, error)) return VISTARO_E_FILE_NOT_FOUND;
  // A zero scale would collapse the mesh onto the origin; negative scales are accepted.
  if (!std::isfinite(options.scale) || options.scale == 0) return E_INVALIDARG;
  try {
    tinyobj::ObjReaderConfig config;
    config.triangulate = true;
    config.vertex_color = false;
    // Material files are looked up in the folder of the OBJ file.
    config.mtl_search_path = std::filesystem::path(path).parent_path().string();
    tinyobj::ObjReader reader;
    if (!reader.ParseFromFile(path, config)) return VISTARO_E_UNREADABLE;
    const tinyobj::attrib_t& attrib = reader.GetAttrib();
    const auto& materials = reader.GetMaterials();
    // The loader's arrays are flat, three numbers to an entry: 9 numbers are 3 positions.
    const std::size_t positions = attrib.vertices.size() / 3;
    const std::size_t normals = attrib.normals.size() / 3;

    std::size_t corners = 0;
    for (const tinyobj::shape_t& shape : reader.GetShapes()) corners += shape.mesh.indices.size();
    // Checked before the builder copies anything; exactly kMaxMeshCorners is still accepted.
    if (corners > kMaxMeshCorners) return VISTARO_E_TOO_LARGE;

    MeshBuilder builder(vantacore::Mesh::Kind::Triangles);
    const auto position = [&](int index, WKSPointZ* p) {
      if (index < 0 || std::size_t(index) >= positions) return false;
      const tinyobj::real_t* v = &attrib.vertices[std::size_t(index) * 3];
      *p = options.origin + options.scale * WKSPointZ{v[0], v[1], v[2]};
      // Tested after scaling, so it catches bad numbers in the file as well as an overflow caused
      // by the scale.
      return std::isfinite(p->X) && std::isfinite(p->Y) && std::isfinite(p->Z);
    };
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
      const tinyobj::mesh_t& mesh = shape.mesh;
      std::size_t offset = 0;
      for (std::size_t face = 0; face < mesh.num_face_vertices.size(); ++face) {
        const std::size_t count = mesh.num_face_vertices[face];
        if (offset + count > mesh.indices.size()) return VISTARO_E_UNREADABLE;
        const std::size_t first = offset;
        // Advances before the skip below, so later faces stay aligned: faces with 3, 2 and 3
        // corners start at 0, 3 and 5.
        offset += count;
        if (count != 3) continue;  // triangulated: anything else is a point or line
        WKSPointZ p[3];
        bool valid = true;
        for (std::size_t k = 0; k < 3; ++k) valid = valid && position(mesh.indices[first + k].vertex_index, &p[k]);
        if (!valid) return VISTARO_E_UNREADABLE;
        Rgb color = options.color;
        // A face without a valid material index keeps the colour from the options.
        const int material = face < mesh.material_ids.size() ? mesh.material_ids[face] : -1;
        if (material >= 0 && std::size_t(material) < materials.size()) {
          const tinyobj::real_t* kd = materials[std::size_t(material)].diffuse;
          color = {Channel(kd[0]), Channel(kd[1]), Channel(kd[2])};
        }
        // Derived from the placed corners, and used for corners that name no normal.
        const WKSPointZ flat = ((p[1] - p[0]) % (p[2] - p[0])).Scale(1.0);
        for (std::size_t k = 0; k < 3; ++k) {
          const int n = mesh.indices[first + k].normal_index;
          WKSPointZ normal = flat;
          // A negative index means no normal and keeps the flat one; an index past the end makes
          // the whole file unreadable.
          if (n >= 0 && std::size_t(n) < normals) {
            const tinyobj::real_t* v = &attrib.normals[std::size_t(n) * 3];
            normal = WKSPointZ{v[0], v[1], v[2]};
          } else if (n >= 0) {
            return VISTARO_E_UNREADABLE;
          }
          builder.Add(p[k], normal, color);
        }
      }
    }
    // A file that parses but holds no triangles is refused rather than giving an empty layer.
    if (builder.Count() == 0) return VISTARO_E_WRONG_KIND;
    content->items.emplace_back(builder.Make());
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

}  // namespace vistaro
