/*
 * Computes a landscape with a river, a road, buildings and a boat, writes its data files and
 * describes them in a scene document. Ground holds one height per grid post, and the steps of
 * MakeDemoScene change or read that shared grid in a fixed order: generate, carve the river,
 * derive the road's heights, level the ground to the road, then stand the buildings on the result.
 * The river's course and water level are plain functions of x, so the valley, the road's clearance
 * and the boat's path agree without passing data around. The scene is filled in only after the
 * four files are written.
 */
#include "demo_scene.h"

#include "vistaro/content.h"
#include "vistaro/model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace vistaro::app {

namespace {

// The terrain: 257 x 257 posts 20 m apart.
constexpr int kPosts = 257;
constexpr double kCell = 20;
constexpr double kSize = (kPosts - 1) * kCell;
constexpr double kValleyHalfWidth = 380;
constexpr double kRoadHalfWidth = 30;  // ground levelled to the road within this, blended beyond
constexpr double kBoatHeight = 6;

double Smoothstep(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// The course swings between y = 1780 and y = 2820, which keeps it inside the 5120 m square.
double RiverY(double x) { return 2300 + 520 * std::sin(x / 820 + 0.5); }
// Falls evenly from 70 at the west edge to 40 at the east edge.
double WaterLevel(double x) { return 70 - 30 * x / kSize; }

// Catmull-Rom through the control points, `steps` vertices per span.
std::vector<Vec3> Spline(const std::vector<Vec3>& control, int steps) {
  // The control list must not be empty, because its last point is read at the end. Only x and y
  // are interpolated; z is left 0 for the caller to fill in.
  std::vector<Vec3> out;
  const std::size_t n = control.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // The end spans lack an outer neighbour, so the end point itself stands in for it.
    const Vec3& p0 = control[i == 0 ? 0 : i - 1];
    const Vec3& p1 = control[i];
    const Vec3& p2 = control[i + 1];
    const Vec3& p3 = control[std::min(i + 2, n - 1)];
    // Each span yields its start but not its end, which is the start of the next span; the last
    // control point is therefore added after the loop. Nine points with 8 steps give 8 * 8 + 1 =
    // 65 vertices.
    for (int s = 0; s < steps; ++s) {
      const double t = double(s) / steps, t2 = t * t, t3 = t2 * t;
      auto f = [&](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
      };
      out.push_back({f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y), 0});
    }
  }
  out.push_back(control.back());
  return out;
}

class Ground {
 public:
  bool Generate(std::string* error) {
    vistaro::SceneBuilder build;
    vistaro::ProceduralTerrain grid;
    grid.columns = grid.rows = kPosts;
    grid.cellSize = kCell;
    grid.height = 380;
    grid.seed = 11;
    grid.octaves = 6;
    ComPtr<IHostLayer> layer;
    // The builder is tested first, so its scene is used only when it was made.
    if (!build || FAILED(vistaro::AddProceduralTerrainLayer(build.scene(), nullptr, u"ground", grid, {},
                                                             layer.put()))) {
      *error = "the procedural terrain cannot be made";
      return false;
    }
    // The heights are copied out of the layer because the builder and the layer last only for this
    // call; everything later works on this array.
    heights_.resize(std::size_t(kPosts) * kPosts);
    for (int r = 0; r < kPosts; ++r)
      for (int c = 0; c < kPosts; ++c) {
        double z = 0;
        vistaro::TerrainHeightAt(layer.get(), c * kCell, r * kCell, &z);
        heights_[Index(c, r)] = 40 + z;
      }
    return true;
  }

  double& At(int c, int r) { return heights_[Index(c, r)]; }
  // Bilinear, clamped to the grid.
  double Height(double x, double y) const {
    const double fc = std::clamp(x / kCell, 0.0, kPosts - 1.0), fr = std::clamp(y / kCell, 0.0, kPosts - 1.0);
    // The cell index stops one short of the last post so that c + 1 and r + 1 exist. At x = 5120,
    // fc is 256, c is 255 and u is 1, which gives exactly the last post.
    const int c = std::min(int(fc), kPosts - 2), r = std::min(int(fr), kPosts - 2);
    const double u = fc - c, v = fr - r;
    return (1 - v) * ((1 - u) * heights_[Index(c, r)] + u * heights_[Index(c + 1, r)]) +
           v * ((1 - u) * heights_[Index(c, r + 1)] + u * heights_[Index(c + 1, r + 1)]);
  }

  void CarveRiver() {
    for (int r = 0; r < kPosts; ++r)
      for (int c = 0; c < kPosts; ++c) {
        const double x = c * kCell, y = r * kCell;
        // The bed lies 8 below the water level at the same x.
        const double bed = WaterLevel(x) - 8;
        // The distance is measured along y, not square to the river, so the valley narrows where
        // the course runs aslant.
        const double s = Smoothstep(std::fabs(y - RiverY(x)) / kValleyHalfWidth);
        // On the river's line the ground becomes the bed, and from 380 away it keeps its height.
        // Ground below the bed is raised to it first, so no post ends lower than the bed. With the
        // bed at 62 and ground at 200, a post 190 away gets 62 + 138 * 0.5 = 131.
        At(c, r) = bed + (std::max(At(c, r), bed) - bed) * s;
      }
  }

  // The ground levelled to the road's heights along it.
  void LayRoad(const std::vector<Vec3>& road) {
    for (int r = 0; r < kPosts; ++r)
      for (int c = 0; c < kPosts; ++c) {
        const double x = c * kCell, y = r * kCell;
        // Finds the nearest point on the whole road and the road's height there. Every post is
        // tested against every segment, so the cost is posts times segments.
        double best = INFINITY, z = 0;
        for (std::size_t i = 0; i + 1 < road.size(); ++i) {
          const Vec3& a = road[i];
          const Vec3& b = road[i + 1];
          const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
          // Clamping keeps the foot of the perpendicular on the segment. Two coinciding vertices
          // count as a single point instead of dividing by zero.
          const double t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0;
          const double d = std::hypot(x - a.x - t * dx, y - a.y - t * dy);
          if (d < best) {
            best = d;
            z = a.z + t * (b.z - a.z);
          }
        }
        // Level up to 30 from the road, half blended at 60 and untouched from 90 on.
        const double s = Smoothstep((best - kRoadHalfWidth) / (2 * kRoadHalfWidth));
        // The ground is set 0.5 below the road's height, so that the road lies above the terrain
        // instead of in the same surface.
        At(c, r) = (z - 0.5) + (At(c, r) - (z - 0.5)) * s;
      }
  }

  // ESRI ASCII grid, north row first, posts at the cell centres.
  bool Write(const std::filesystem::path& path, std::string* error) const {
    std::ofstream out(path);
    out << "ncols " << kPosts << "\nnrows " << kPosts << "\nxllcenter 0\nyllcenter 0\ncellsize " << kCell
        << "\nNODATA_value -9999\n";
    char number[32];
    for (int r = kPosts - 1; r >= 0; --r) {
      for (int c = 0; c < kPosts; ++c) {
        std::snprintf(number, sizeof number, c ? " %.2f" : "%.2f", heights_[Index(c, r)]);
        out << number;
      }
      out << '\n';
    }
    // Closing flushes the buffer, so a write that fails only at the end still shows in the
    // stream's state tested next.
    out.close();
    if (!out) *error = path.string() + ": cannot be written";
    return bool(out);
  }

 private:
  static std::size_t Index(int c, int r) { return std::size_t(r) * kPosts + std::size_t(c); }
  std::vector<double> heights_;
};

std::string Coordinates(const std::vector<Vec3>& points) {
  std::string text = "[";
  char buffer[96];
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%s[%.3f, %.3f, %.3f]", i ? ", " : "", points[i].x, points[i].y, points[i].z);
    text += buffer;
  }
  return text + "]";
}

bool WriteText(const std::filesystem::path& path, const std::string& text, std::string* error) {
  std::ofstream out(path);
  out << text;
  out.close();
  if (!out) *error = path.string() + ": cannot be written";
  return bool(out);
}

std::string LineFile(const std::vector<Vec3>& line) {
  return R"({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {}, )"
         R"("geometry": {"type": "LineString", "coordinates": )" +
         Coordinates(line) + "}}]}\n";
}

}  // namespace

bool MakeDemoScene(const std::filesystem::path& folder, DemoScene* scene, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder / "data", ec);
  if (ec) {
    *error = (folder / "data").string() + ": cannot be made: " + ec.message();
    return false;
  }
  Ground ground;
  if (!ground.Generate(error)) return false;
  // Carving comes before the road's heights are sampled, so that the road follows the valley and
  // not the ground that was there before.
  ground.CarveRiver();

  // The road: from the south-west over the river to the north-east, its heights the
  // ground's smoothed, and a bridge over the water.
  std::vector<Vec3> road = Spline({{350, 300, 0}, {1000, 700, 0}, {1500, 1400, 0}, {2000, 1900, 0},
                                   {2500, 2500, 0}, {3000, 3100, 0}, {3700, 3400, 0}, {4300, 3950, 0},
                                   {4600, 4500, 0}},
                                  8);
  // The samples are kept apart from the road, so that the averages below read unsmoothed heights
  // and not neighbours already replaced.
  std::vector<double> raw;
  for (const Vec3& v : road) raw.push_back(ground.Height(v.x, v.y));
  for (std::size_t i = 0; i < road.size(); ++i) {
    double sum = 0;
    int n = 0;
    // The mean of up to nine vertices. At the ends the window is cut short and n counts what is
    // left: the first vertex averages five.
    for (int k = -4; k <= 4; ++k) {
      const long j = long(i) + k;
      if (j >= 0 && j < long(raw.size())) {
        sum += raw[std::size_t(j)];
        ++n;
      }
    }
    // The road stays at least 14 above the water level at its x, along its whole length and not
    // just at the crossing. At x = 2560 the level is 55, so the road is at 69 or higher.
    road[i].z = std::max(sum / n, WaterLevel(road[i].x) + 14);
  }
  // Must precede the buildings, whose bases are read from the levelled ground.
  ground.LayRoad(road);

  std::vector<Vec3> river;
  for (double x = 0; x <= kSize + 1e-9; x += 40) river.push_back({x, RiverY(x), WaterLevel(x)});
  std::vector<Vec3> boatPath = river;
  // The boat's box reaches half its height below its origin, so a path raised by that half puts
  // its bottom on the water level.
  for (Vec3& v : boatPath) v.z += kBoatHeight / 2;

  std::vector<Vec3> roadLine = road;
  // Only the drawn line is lifted. With the ground set 0.5 below the road, it runs 1.1 above the
  // levelled terrain.
  for (Vec3& v : roadLine) v.z += 0.6;

  // Buildings by the road: footprints beside chosen vertices, on the lowest ground they cover.
  std::string buildings = R"({"type": "FeatureCollection", "features": [)";
  // Indexes into the 65 road vertices. The vertex after each one is read too, so an entry may be
  // at most 63; heights must have as many entries.
  const int at[] = {6, 12, 20, 27, 44, 50, 56, 61};
  const double heights[] = {28, 45, 22, 60, 35, 70, 40, 26};
  for (std::size_t i = 0; i < std::size(at); ++i) {
    const Vec3& a = road[std::size_t(at[i])];
    const Vec3& b = road[std::size_t(at[i]) + 1];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;  // along the road
    // The buildings alternate between the two sides of the road, with centres 75 from its line.
    const double side = i % 2 ? 1 : -1;
    const double cx = a.x - uy * 75 * side, cy = a.y + ux * 75 * side;
    // Half extents: w across the road is 22, 26 or 30 in turn, and d along it is 30. Even the
    // widest building thus starts 45 from the road's line.
    const double w = 22 + 4 * double(i % 3), d = 30;
    std::vector<Vec3> corners = {{cx - ux * d - uy * w, cy - uy * d + ux * w, 0},
                                 {cx + ux * d - uy * w, cy + uy * d + ux * w, 0},
                                 {cx + ux * d + uy * w, cy + uy * d - ux * w, 0},
                                 {cx - ux * d + uy * w, cy - uy * d - ux * w, 0}};
    // Only the four corners are sampled, not the ground between them.
    double base = INFINITY;
    for (const Vec3& c : corners) base = std::min(base, ground.Height(c.x, c.y));
    // The base is sunk by 1 so that no gap shows beneath it, and the height written below is 1
    // larger to make up for it. With the lowest corner at 100 and a height of 28, the walls run
    // from 99 to 128.
    for (Vec3& c : corners) c.z = base - 1;
    // A GeoJSON polygon ring has to end with its first position.
    corners.push_back(corners.front());
    char properties[64];
    std::snprintf(properties, sizeof properties, R"({"height": %.0f})", heights[i] + 1);
    buildings += std::string(i ? ", " : "") + R"({"type": "Feature", "properties": )" + properties +
                 R"(, "geometry": {"type": "Polygon", "coordinates": [)" + Coordinates(corners) + "]}}";
  }
  buildings += "]}\n";

  const std::filesystem::path data = folder / "data";
  // The chain stops at the first file that fails, so the error names that one and the scene is
  // left unchanged.
  if (!ground.Write(data / "terrain.asc", error) || !WriteText(data / "road.geojson", LineFile(roadLine), error) ||
      !WriteText(data / "river.geojson", LineFile(river), error) ||
      !WriteText(data / "buildings.geojson", buildings, error))
    return false;

  SceneDocument& doc = scene->document;
  // Starts from an empty document, so nothing remains from an earlier use of the same DemoScene.
  doc = SceneDocument{};
  doc.settings.verticalExaggeration = 1.5;
  doc.settings.background = {150, 190, 235};
  doc.settings.contrast = 60;

  Layer terrain;
  terrain.name = "terrain";
  terrain.kind = LayerKind::Terrain;
  terrain.file = "data/terrain.asc";
  terrain.ramp = {{30, {200, 190, 140}}, {60, {120, 165, 80}}, {150, {70, 130, 60}},
                  {250, {140, 115, 85}}, {330, {230, 230, 235}}};
  Layer roads;
  roads.name = "road";
  roads.kind = LayerKind::Vector;
  roads.file = "data/road.geojson";
  roads.color = {70, 70, 75};
  roads.lineWidth = 4;
  Layer water;
  water.name = "river";
  water.kind = LayerKind::Vector;
  water.file = "data/river.geojson";
  water.color = {40, 110, 210};
  water.lineWidth = 6;
  Layer houses;
  houses.name = "buildings";
  houses.kind = LayerKind::Vector;
  houses.file = "data/buildings.geojson";
  houses.color = {190, 150, 120};
  Layer boat;
  boat.name = kDemoBoatLayer;
  boat.kind = LayerKind::Box;
  boat.box = {-16, -6, -kBoatHeight / 2, 16, 6, kBoatHeight / 2};
  boat.color = {230, 60, 40};
  Layer features;
  features.name = "features";
  features.kind = LayerKind::Group;
  features.layers = {roads, water, houses, boat};
  doc.layers = {terrain, features};
  doc.viewers = {{"Main", std::nullopt}};
  // The tracks get the road without the lift of the drawn line, and the boat's raised path in
  // place of the water line.
  scene->road = road;
  scene->river = boatPath;
  return true;
}

}  // namespace vistaro::app
