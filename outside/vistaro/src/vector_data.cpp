/*
 * Reads the features of a vector file's layers, brings them into the scene's reference and gathers
 * them in three meshes: triangles, lines and points. ReadVectorFile walks layers and features and
 * passes each geometry to one VectorMeshes, which splits collections and curves until points,
 * lines and polygons remain. The meshes reach the content only after the last feature, so an error
 * during reading leaves it untouched. The vertex limit and lack of memory travel up as exceptions
 * and become result codes in ReadVectorFile.
 */
#include "vector_data.h"

#include "gdal_support.h"
#include "mesh_builder.h"
#include "polygon_tessellation.h"

#include <algorithm>
#include <new>

namespace vistaro {

namespace {

// Thrown by Count from any depth of AddGeometry's recursion; ReadVectorFile turns it into
// VISTARO_E_TOO_LARGE.
struct TooLarge {};

class VectorMeshes {
 public:
  explicit VectorMeshes(const VectorOptions& options)
      : options_(options),
        triangles_(vantacore::Mesh::Kind::Triangles),
        lines_(vantacore::Mesh::Kind::Lines, options.lineWidth),
        points_(vantacore::Mesh::Kind::Points, options.pointSize) {}

  // Throws TooLarge past the vertex limit, std::bad_alloc when memory runs out.
  void AddGeometry(OGRGeometryH geometry, double height) {
    if (!geometry) return;
    // Flattening drops the Z and M variants, so a 3D point takes the same case as a 2D one.
    const OGRwkbGeometryType type = wkbFlatten(OGR_G_GetGeometryType(geometry));
    switch (type) {
      case wkbPoint:
        Point(geometry);
        return;
      case wkbLineString:
      case wkbLinearRing:
        Line(geometry);
        return;
      case wkbPolygon:
        Polygon(geometry, height);
        return;
      case wkbMultiPoint:
      case wkbMultiLineString:
      case wkbMultiPolygon:
      case wkbGeometryCollection:
        for (int i = 0; i < OGR_G_GetGeometryCount(geometry); ++i)
          AddGeometry(OGR_G_GetGeometryRef(geometry, i), height);
        return;
      default:
        break;
    }
    // Curves and surfaces: their linear approximation.
    if (OGR_GT_IsCurve(type) || OGR_GT_IsSurface(type) || OGR_GT_IsSubClassOf(type, wkbGeometryCollection)) {
      // The recursion goes on only when the approximation has another type. A geometry that comes
      // back with its own type would otherwise call this branch without end; it is left out
      // instead.
      Geometry linear(OGR_G_GetLinearGeometry(geometry, 0, nullptr));
      if (linear && wkbFlatten(OGR_G_GetGeometryType(linear.get())) != type)
        AddGeometry(static_cast<OGRGeometryH>(linear.get()), height);
    }
  }

  void AppendTo(LayerContent* content) const {
    for (const MeshBuilder* builder : {&triangles_, &lines_, &points_})
      if (auto mesh = builder->Make()) content->items.emplace_back(std::move(mesh));
  }

 private:
  // Called before the vertices are added, so an oversized file is refused before its meshes grow.
  // The budget spans all layers and geometries of the file; exactly kMaxVectorVertices still
  // passes.
  void Count(std::size_t more) {
    vertices_ += more;
    if (vertices_ > kMaxVectorVertices) throw TooLarge{};
  }

  static WKSPointZ Vertex(OGRGeometryH g, int i) {
    double x = 0, y = 0, z = 0;
    OGR_G_GetPoint(g, i, &x, &y, &z);
    return {x, y, z};
  }

  void Point(OGRGeometryH g) {
    if (OGR_G_IsEmpty(g)) return;
    Count(1);
    points_.Add(Vertex(g, 0), options_.color);
  }

  // Each segment gets its own pair of vertices, so separate lines can share one mesh without being
  // joined: 4 points make 3 segments and 6 vertices. A line of fewer than two points adds nothing.
  void Line(OGRGeometryH g) {
    const int n = OGR_G_GetPointCount(g);
    if (n < 2) return;
    Count(std::size_t(n - 1) * 2);
    WKSPointZ previous = Vertex(g, 0);
    for (int i = 1; i < n; ++i) {
      const WKSPointZ p = Vertex(g, i);
      lines_.Add(previous, options_.color);
      lines_.Add(p, options_.color);
      previous = p;
    }
  }

  // Flat polygons keep their own z. With a positive height the top becomes level at the lowest z
  // of all rings plus the height, and walls go down to that lowest z: corners at z 2, 5 and 3 with
  // height 10 give a top at 12 and walls from 2 to 12.
  void Polygon(OGRGeometryH g, double height) {
    std::vector<Ring> rings;
    double base = INFINITY;
    for (int r = 0; r < OGR_G_GetGeometryCount(g); ++r) {
      OGRGeometryH ringGeometry = OGR_G_GetGeometryRef(g, r);
      const int n = ringGeometry ? OGR_G_GetPointCount(ringGeometry) : 0;
      if (n < 3) continue;
      // Ring points count towards the limit too, though only the tessellated corners and the walls
      // become mesh vertices; this bounds the copies made here.
      Count(std::size_t(n));
      Ring ring;
      ring.reserve(std::size_t(n));
      for (int i = 0; i < n; ++i) ring.push_back(Vertex(ringGeometry, i));
      if (ring.front() == ring.back()) ring.pop_back();  // closed rings repeat the first point
      for (const WKSPointZ& p : ring) base = std::min(base, p.Z);
      rings.push_back(std::move(ring));
    }
    if (rings.empty()) return;
    const bool extruded = height > 0;
    if (extruded)
      for (Ring& ring : rings)
        for (WKSPointZ& p : ring) p.Z = base + height;
    std::vector<WKSPointZ> corners;
    // When tessellation fails the polygon has no top, but the walls of an extruded one are still
    // added.
    if (Tessellate(rings, &corners)) {
      Count(corners.size());
      for (const WKSPointZ& p : corners) triangles_.Add(p, WKSPointZ{0, 0, 1}, options_.color);
    }
    if (!extruded) return;
    for (const Ring& ring : rings) {
      Count(ring.size() * 6);
      for (std::size_t i = 0; i < ring.size(); ++i) {
        // The modulo closes the ring, whose repeated last point was dropped above: with 4 corners,
        // i = 3 joins corner 3 to corner 0.
        const WKSPointZ top0 = ring[i], top1 = ring[(i + 1) % ring.size()];
        const WKSPointZ bottom0{top0.X, top0.Y, base}, bottom1{top1.X, top1.Y, base};
        // The horizontal normal lies to the right of the edge: from (0, 0) to (4, 0) it is (0, -4)
        // before Scale. That is outward for an outer ring running counter-clockwise seen from
        // above, and for a hole running clockwise.
        const WKSPointZ normal = WKSPointZ{top1.Y - top0.Y, top0.X - top1.X, 0}.Scale(1.0);
        // Two triangles per wall, both wound counter-clockwise as seen from the side the normal
        // points to.
        for (const WKSPointZ& p : {bottom0, bottom1, top1, bottom0, top1, top0})
          triangles_.Add(p, normal, options_.color);
      }
    }
  }

  // A reference, so the options must outlive this object.
  const VectorOptions& options_;
  MeshBuilder triangles_;
  MeshBuilder lines_;
  MeshBuilder points_;
  std::size_t vertices_ = 0;
};

}  // namespace

HRESULT ReadVectorFile(const char* path, const std::string& sceneWkt, const VectorOptions& options,
                       LayerContent* content) {
  HRESULT result = S_OK;
  Dataset dataset = OpenData(path, GDAL_OF_VECTOR, &result);
  if (!dataset) return result;
  QuietGdal quiet;
  const int layers = GDALDatasetGetLayerCount(dataset.get());
  if (layers < 1) return VISTARO_E_WRONG_KIND;
  try {
    VectorMeshes meshes(options);
    for (int l = 0; l < layers; ++l) {
      OGRLayerH layer = GDALDatasetGetLayer(dataset.get(), l);
      if (!layer || SkippedGpxLayer(dataset.get(), layer)) continue;
      Transformation transform;
      if (FAILED(result = LayerTransformation(layer, sceneWkt, &transform))) return result;
      OGRFeatureDefnH definition = OGR_L_GetLayerDefn(layer);
      // -1 when no height field is asked for or this layer lacks it; its features then stay flat.
      const int heightField = options.heightField && definition
                                  ? OGR_FD_GetFieldIndex(definition, options.heightField)
                                  : -1;
      OGR_L_ResetReading(layer);
      while (Feature feature{OGR_L_GetNextFeature(layer)}) {
        OGRGeometryH geometry = OGR_F_GetGeometryRef(feature.get());
        if (!geometry) continue;
        double height = 0;
        if (heightField >= 0 && OGR_F_IsFieldSetAndNotNull(feature.get(), heightField))
          height = OGR_F_GetFieldAsDouble(feature.get(), heightField);
        if (!std::isfinite(height)) height = 0;
        if (transform) {
          // The geometry belongs to the feature, so a clone is transformed. One failed
          // transformation ends the whole read.
          Geometry moved(OGR_G_Clone(geometry));
          if (!moved || OGR_G_Transform(moved.get(), transform.get()) != OGRERR_NONE)
            return VISTARO_E_PROJECTION;
          meshes.AddGeometry(static_cast<OGRGeometryH>(moved.get()), height);
        } else {
          meshes.AddGeometry(geometry, height);
        }
      }
    }
    meshes.AppendTo(content);
  } catch (const TooLarge&) {
    return VISTARO_E_TOO_LARGE;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return content->items.empty() ? VISTARO_E_WRONG_KIND : S_OK;
}

}  // namespace vistaro
