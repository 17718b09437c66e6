// Reading a scene file: the JSON tree with its lines (json_lines.h), walked part by part.
// A fault is thrown as a SceneFileError inside this file and handed back by ReadScene.
#include "keyframe_properties.h"
#include "json_lines.h"
#include "scene_file.h"

#include <cmath>
#include <fstream>
#include <set>

namespace vistaro::app {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Seventeen significant digits tell any two doubles apart, so a value just past a limit does not
// print like the limit itself. The price is that 0.1 prints as 0.10000000000000001.
std::string Number(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// Every check in this file ends here. The exception unwinds the whole walk to ReadScene, so the
// callers need no error paths and the first fault is the one reported.
[[noreturn]] void Fail(const JsonValue& at, const std::string& path, const std::string& what) {
  throw SceneFileError{at.line, path + ": " + what};
}

const char* TypeName(JsonValue::Type type) {
  switch (type) {
    case JsonValue::Type::Null: return "null";
    case JsonValue::Type::Boolean: return "a Boolean";
    case JsonValue::Type::Integer:
    case JsonValue::Type::Float: return "a number";
    case JsonValue::Type::String: return "a string";
    case JsonValue::Type::Array: return "an array";
    case JsonValue::Type::Object: return "an object";
  }
  return "a value";
}

// A value at its path ("layers[2].procedural.columns"), with the checks of its kind.
class Node {
 public:
  // Keeps a reference to the value, not a copy, so the JSON tree must outlive its nodes; ReadScene
  // holds the root for the whole walk.
  Node(const JsonValue& value, std::string path) : value_(value), path_(std::move(path)) {}

  const JsonValue& value() const { return value_; }
  const std::string& path() const { return path_; }
  [[noreturn]] void Fail(const std::string& what) const { app::Fail(value_, path_, what); }

  // Asking for Float means asking for any number, so an Integer token such as 5 passes as well.
  // Asking for Integer is strict, which is why Integer() makes its own check first.
  void Expect(JsonValue::Type type) const {
    const bool number = type == JsonValue::Type::Float && value_.IsNumber();
    if (value_.type != type && !number)
      Fail(std::string("must be ") + TypeName(type) + ", not " + TypeName(value_.type));
  }
  double Real(double minimum, double maximum) const {
    Expect(JsonValue::Type::Float);
    const double v = value_.number;
    // Must come before the range check: a NaN compares false with both limits and would slip
    // through it.
    if (!std::isfinite(v)) Fail("must be a finite number");
    if (v < minimum || v > maximum)
      Fail(Number(v) + " is outside " + Number(minimum) + " .. " + Number(maximum));
    return v;
  }
  // Above minimum (exclusive) up to maximum.
  double Positive(double maximum) const {
    // Real lets 0 through, so the next line refuses it. For a maximum of 100, -1 is reported as
    // outside 0 .. 100 and 0 as not above 0.
    const double v = Real(0, maximum);
    if (!(v > 0)) Fail("must be above 0");
    return v;
  }
  std::int64_t Integer(std::int64_t minimum, std::int64_t maximum) const {
    // Two faults are told apart: Expect reports a value that is no number at all, and a number of
    // type Float gets past it to the message about whole numbers.
    if (value_.type != JsonValue::Type::Integer) {
      Expect(JsonValue::Type::Float);
      Fail("must be a whole number, not " + Number(value_.number));
    }
    const std::int64_t v = value_.integer;
    if (v < minimum || v > maximum)
      Fail(std::to_string(v) + " is outside " + std::to_string(minimum) + " .. " +
           std::to_string(maximum));
    return v;
  }
  bool Boolean() const {
    Expect(JsonValue::Type::Boolean);
    return value_.boolean;
  }
  std::string Text(std::size_t maximumBytes, bool allowEmpty) const {
    Expect(JsonValue::Type::String);
    // The limit counts bytes, so text with multi-byte characters reaches it with fewer characters.
    if (value_.text.size() > maximumBytes)
      Fail("is " + std::to_string(value_.text.size()) + " bytes long, more than " +
           std::to_string(maximumBytes));
    if (!allowEmpty && value_.text.empty()) Fail("must not be empty");
    // A std::string can carry a NUL, but anything that takes the text as a C string would end
    // there and see a shorter name or path.
    if (value_.text.find('\0') != std::string::npos) Fail("must not hold a NUL character");
    return value_.text;
  }
  // Checks the count before it makes any node, and gives each element its own path: the third
  // element of "layers" becomes "layers[2]". Equal limits mean a fixed size, as for a point, and
  // get a simpler message.
  std::vector<Node> Items(std::size_t minimum, std::size_t maximum) const {
    Expect(JsonValue::Type::Array);
    const std::size_t n = value_.items.size();
    if (n < minimum || n > maximum) {
      if (minimum == maximum) Fail("must hold " + std::to_string(minimum) + " values, not " + std::to_string(n));
      Fail("holds " + std::to_string(n) + " values; " + std::to_string(minimum) + " .. " +
           std::to_string(maximum) + " are allowed");
    }
    std::vector<Node> items;
    items.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
      items.emplace_back(value_.items[i], path_ + "[" + std::to_string(i) + "]");
    return items;
  }
  double Coordinate() const { return Real(-kMaxCoordinate, kMaxCoordinate); }
  Vec3 Point() const {
    const std::vector<Node> xyz = Items(3, 3);
    return {xyz[0].Coordinate(), xyz[1].Coordinate(), xyz[2].Coordinate()};
  }
  Color Rgb() const {
    const std::vector<Node> rgb = Items(3, 3);
    return {int(rgb[0].Integer(0, 255)), int(rgb[1].Integer(0, 255)), int(rgb[2].Integer(0, 255))};
  }
  Rect Extent() const {
    const std::vector<Node> v = Items(4, 4);
    const Rect r{v[0].Coordinate(), v[1].Coordinate(), v[2].Coordinate(), v[3].Coordinate()};
    // Written as negated "less than", so an extent of zero width or height is refused too: [0, 0,
    // 0, 5] fails on x.
    if (!(r[0] < r[2]) || !(r[1] < r[3])) Fail("must be [xmin, ymin, xmax, ymax] with min below max");
    return r;
  }

 private:
  const JsonValue& value_;
  std::string path_;
};

// An object's members, each taken at most once; members left over are refused.
class Members {
 public:
  // Keeps a reference to the node, which must therefore outlive this object; the readers below
  // pass their own parameter or a loop's item.
  explicit Members(const Node& node) : node_(node) { node.Expect(JsonValue::Type::Object); }

  std::optional<Node> Get(std::string_view name) {
    // The name is noted even when the member is absent. What has been asked for by the time Finish
    // runs is the whole set of names allowed in this object.
    used_.insert(std::string(name));
    const JsonValue* v = node_.value().Find(name);
    if (!v) return std::nullopt;
    return Node(*v, node_.path().empty() ? std::string(name) : node_.path() + "." + std::string(name));
  }
  Node Need(std::string_view name) {
    std::optional<Node> v = Get(name);
    if (!v) node_.Fail("the member " + Quoted(name) + " is missing");
    return *v;
  }
  // No member besides those asked for.
  void Finish() const {
    // Call it after the last Get. As the readers ask only for what fits the kind at hand, a
    // misplaced member is caught here as well as a misspelt one: "lineWidth" in a box layer is an
    // unknown member.
    for (const auto& [name, value] : node_.value().members)
      if (!used_.count(name)) {
        const std::string where = node_.path().empty() ? name : node_.path() + "." + name;
        app::Fail(value, where, "unknown member");
      }
  }

  template <class T, class Read>
  void Optional(std::string_view name, T* field, Read&& read) {
    // An absent member leaves *field alone, so the initial values in scene_document.h are the
    // format's defaults.
    if (std::optional<Node> v = Get(name)) *field = read(*v);
  }

 private:
  const Node& node_;
  std::set<std::string, std::less<>> used_;
};

// ---- Parts ------------------------------------------------------------------------------

class Reader {
 public:
  // Parts are written straight into the caller's document as they are read, because later parts
  // look up earlier ones there.
  explicit Reader(SceneDocument* scene) : scene_(*scene) {}

  // The order of the parts is fixed here, whatever their order in the file: tracks refer to layers
  // and viewers, and the play settings to tracks, so those must already be in scene_.
  void Read(const Node& root) {
    Members m(root);
    // Checked before anything else, so that a file of another version is refused for its version
    // and not for some member this reader does not know. Version 2 gives "format version 2 is not
    // read; this program reads 1".
    const Node version = m.Need("vistaroScene");
    const std::int64_t v = version.Integer(1, 1000000);
    if (v != kSceneFormatVersion)
      version.Fail("format version " + std::to_string(v) + " is not read; this program reads " +
                   std::to_string(kSceneFormatVersion));
    m.Optional("description", &scene_.description,
               [](const Node& n) { return n.Text(kMaxPathBytes, true); });
    m.Optional("spatialReference", &scene_.spatialReference,
               [](const Node& n) { return n.Text(kMaxPathBytes, true); });
    if (std::optional<Node> n = m.Get("sceneGraph")) ReadSettings(*n);
    if (std::optional<Node> n = m.Get("layers"))
      for (const Node& item : n->Items(0, kMaxLayers)) scene_.layers.push_back(ReadLayer(item, 1));
    if (std::optional<Node> n = m.Get("viewers"))
      for (const Node& item : n->Items(0, kMaxViewers)) scene_.viewers.push_back(ReadViewer(item));
    if (std::optional<Node> n = m.Get("bookmarks"))
      for (const Node& item : n->Items(0, kMaxBookmarks))
        scene_.bookmarks.push_back(ReadBookmark(item));
    if (std::optional<Node> n = m.Get("tracks"))
      for (const Node& item : n->Items(0, kMaxTracks)) scene_.tracks.push_back(ReadTrack(item));
    if (std::optional<Node> n = m.Get("play")) ReadPlay(*n);
    m.Finish();
  }

 private:
  void ReadSettings(const Node& node) {
    Members m(node);
    SceneSettings& s = scene_.settings;
    m.Optional("verticalExaggeration", &s.verticalExaggeration,
               [](const Node& n) { return n.Positive(1000); });
    m.Optional("sunAzimuth", &s.sunAzimuth, [](const Node& n) { return int(n.Integer(0, 359)); });
    m.Optional("sunInclination", &s.sunInclination,
               [](const Node& n) { return int(n.Integer(-90, 90)); });
    m.Optional("contrast", &s.contrast, [](const Node& n) { return int(n.Integer(0, 100)); });
    m.Optional("background", &s.background, [](const Node& n) { return n.Rgb(); });
    m.Finish();
  }

  static LayerKind Kind(const Node& node) {
    const std::string kind = node.Text(16, false);
    if (kind == "terrain") return LayerKind::Terrain;
    if (kind == "vector") return LayerKind::Vector;
    if (kind == "mesh") return LayerKind::Mesh;
    if (kind == "box") return LayerKind::Box;
    if (kind == "group") return LayerKind::Group;
    node.Fail(Quoted(kind) + " is no layer type (terrain, vector, mesh, box, group)");
  }

  Layer ReadLayer(const Node& node, int depth) {
    // Items limits each array by itself; this counter limits the layers of all groups together.
    // Layer 1024 is still read and layer 1025 fails. It counts before recursing, so a group counts
    // as a layer too.
    if (++layerCount_ > kMaxLayers)
      node.Fail("more than " + std::to_string(kMaxLayers) + " layers in all");
    Members m(node);
    Layer layer;
    layer.name = m.Need("name").Text(kMaxNameBytes, false);
    layer.kind = Kind(m.Need("type"));
    m.Optional("visible", &layer.visible, [](const Node& n) { return n.Boolean(); });
    m.Optional("transparency", &layer.transparency, [](const Node& n) { return int(n.Integer(0, 100)); });
    if (std::optional<Node> n = m.Get("transform")) layer.transform = ReadTransform(*n);
    auto file = [](const Node& n) { return n.Text(kMaxPathBytes, false); };
    switch (layer.kind) {
      case LayerKind::Terrain: {
        // Both members are fetched before either is judged, so that giving both is reported as a
        // conflict. Exactly one must be there; with "procedural", layer.file stays empty, which is
        // how the document marks a procedural terrain.
        std::optional<Node> f = m.Get("file"), p = m.Get("procedural");
        if (f && p) p->Fail("a terrain is read from a file or made procedurally, not both");
        if (!f && !p) node.Fail("a terrain needs \"file\" or \"procedural\"");
        if (f) layer.file = file(*f);
        if (p) layer.procedural = ReadProcedural(*p);
        if (std::optional<Node> r = m.Get("ramp")) {
          for (const Node& stop : r->Items(1, kMaxRampStops)) {
            Members s(stop);
            RampStop read{s.Need("height").Coordinate(), s.Need("color").Rgb()};
            s.Finish();
            // Equal heights are refused as well: stops at 0, 100 and 100 fail at the third. The
            // first stop has nothing to be compared with.
            if (!layer.ramp.empty() && read.height <= layer.ramp.back().height)
              stop.Fail("the ramp's heights must rise from stop to stop");
            layer.ramp.push_back(read);
          }
        }
        m.Optional("drape", &layer.drape, file);
        break;
      }
      case LayerKind::Vector:
        layer.file = file(m.Need("file"));
        m.Optional("color", &layer.color, [](const Node& n) { return n.Rgb(); });
        m.Optional("heightField", &layer.heightField,
                   [](const Node& n) { return n.Text(kMaxNameBytes, true); });
        m.Optional("lineWidth", &layer.lineWidth, [](const Node& n) { return n.Positive(100); });
        m.Optional("pointSize", &layer.pointSize, [](const Node& n) { return n.Positive(100); });
        break;
      case LayerKind::Mesh:
        layer.file = file(m.Need("file"));
        // Meshes have a grey default of their own in place of the one in Layer. It must be set
        // before the optional colour is read, or it would overwrite the file's choice.
        layer.color = {200, 200, 200};
        m.Optional("color", &layer.color, [](const Node& n) { return n.Rgb(); });
        m.Optional("origin", &layer.origin, [](const Node& n) { return n.Point(); });
        m.Optional("scale", &layer.scale, [](const Node& n) { return n.Positive(1e6); });
        break;
      case LayerKind::Box: {
        const Node bounds = m.Need("bounds");
        const std::vector<Node> v = bounds.Items(6, 6);
        // Minimum and maximum of an axis lie three places apart, so the loop below compares 0 with
        // 3 for x, 1 with 4 for y and 2 with 5 for z. A box flat along any axis is refused.
        for (int i = 0; i < 6; ++i) layer.box[i] = v[i].Coordinate();
        for (int i = 0; i < 3; ++i)
          if (!(layer.box[i] < layer.box[i + 3]))
            bounds.Fail("must be [xmin, ymin, zmin, xmax, ymax, zmax] with min below max");
        m.Optional("color", &layer.color, [](const Node& n) { return n.Rgb(); });
        break;
      }
      case LayerKind::Group:
        if (std::optional<Node> n = m.Get("layers")) {
          // Top-level layers have depth 1. A group at depth 7 may hold layers at depth 8, but a
          // group at depth 8 may not have the member "layers", even an empty one. This also bounds
          // the recursion here and in CountLayers.
          if (depth >= kMaxLayerDepth)
            n->Fail("groups nested deeper than " + std::to_string(kMaxLayerDepth) + " levels");
          for (const Node& item : n->Items(0, kMaxLayers))
            layer.layers.push_back(ReadLayer(item, depth + 1));
        }
        break;
    }
    // Runs after the switch, when the members of this layer's kind have been asked for.
    m.Finish();
    return layer;
  }

  static Transform ReadTransform(const Node& node) {
    Members m(node);
    Transform t;
    m.Optional("translation", &t.translation, [](const Node& n) { return n.Point(); });
    m.Optional("scale", &t.scale, [](const Node& n) {
      const Vec3 s = n.Point();
      // Zero would flatten the layer and a negative factor would mirror it; both are refused, on
      // each axis.
      if (!(s.x > 0 && s.y > 0 && s.z > 0)) n.Fail("scale factors must be above 0");
      return s;
    });
    m.Optional("rotation", &t.rotation, [](const Node& n) {
      const Vec3 r = n.Point();
      if (std::fabs(r.x) > 3600 || std::fabs(r.y) > 3600 || std::fabs(r.z) > 3600)
        n.Fail("angles must lie within -3600 .. 3600 degrees");
      return r;
    });
    m.Optional("center", &t.center, [](const Node& n) { return n.Point(); });
    m.Finish();
    return t;
  }

  static ProceduralGrid ReadProcedural(const Node& node) {
    Members m(node);
    ProceduralGrid g;
    auto side = [](const Node& n) { return int(n.Integer(2, kMaxTerrainSide)); };
    m.Optional("columns", &g.columns, side);
    m.Optional("rows", &g.rows, side);
    m.Optional("cellSize", &g.cellSize, [](const Node& n) { return n.Positive(1e6); });
    m.Optional("originX", &g.originX, [](const Node& n) { return n.Coordinate(); });
    m.Optional("originY", &g.originY, [](const Node& n) { return n.Coordinate(); });
    m.Optional("height", &g.height, [](const Node& n) { return n.Real(0, 1e5); });
    // The range check comes before the cast, so a seed that does not fit 32 bits is an error and
    // does not wrap.
    m.Optional("seed", &g.seed, [](const Node& n) { return std::uint32_t(n.Integer(0, UINT32_MAX)); });
    m.Optional("octaves", &g.octaves, [](const Node& n) { return int(n.Integer(1, 16)); });
    m.Finish();
    // Checked once all fields are known, since the far corner depends on three of them. n posts
    // span n - 1 cells: the default 257 columns of size 10 end 2560 past originX, while 4097
    // columns of size 1e6 would end at 4.096e9 and fail. The near corner was already checked as a
    // coordinate.
    if (std::fabs(g.originX + (g.columns - 1) * g.cellSize) > kMaxCoordinate ||
        std::fabs(g.originY + (g.rows - 1) * g.cellSize) > kMaxCoordinate)
      node.Fail("the grid reaches beyond " + Number(kMaxCoordinate) + " world units");
    return g;
  }

  static Projection ReadProjection(const Node& node) {
    const std::string p = node.Text(16, false);
    if (p == "perspective") return Projection::Perspective;
    if (p == "ortho") return Projection::Ortho;
    node.Fail(Quoted(p) + " is no projection (perspective, ortho)");
  }

  static View ReadView(const Node& node) {
    Members m(node);
    View v;
    // Read first, because it decides which other members are asked for. An ortho view with
    // "target", or a perspective one with "extent", then fails in Finish as having an unknown
    // member. Without the member the view is a perspective one and needs a target.
    m.Optional("projection", &v.projection, ReadProjection);
    if (v.projection == Projection::Ortho) {
      v.orthoExtent = m.Need("extent").Extent();
    } else {
      v.target = m.Need("target").Point();
      m.Optional("azimuth", &v.azimuth, [](const Node& n) { return n.Real(-3600, 3600); });
      m.Optional("inclination", &v.inclination, [](const Node& n) { return n.Real(-90, 90); });
      m.Optional("roll", &v.roll, [](const Node& n) { return n.Real(-3600, 3600); });
      m.Optional("distance", &v.distance, [](const Node& n) { return n.Positive(kMaxCoordinate); });
      m.Optional("viewAngle", &v.viewAngle, [](const Node& n) { return n.Positive(180); });
    }
    m.Finish();
    return v;
  }

  Viewer ReadViewer(const Node& node) {
    Members m(node);
    Viewer viewer;
    const Node caption = m.Need("caption");
    viewer.caption = caption.Text(kMaxNameBytes, false);
    // Captions must be unique because a camera track names its viewer by caption. The viewer being
    // read is not in the list yet, so it is compared with the earlier ones only.
    for (const Viewer& other : scene_.viewers)
      if (other.caption == viewer.caption) caption.Fail("another viewer has this caption");
    if (std::optional<Node> n = m.Get("view")) viewer.view = ReadView(*n);
    m.Finish();
    return viewer;
  }

  static Bookmark ReadBookmark(const Node& node) {
    Members m(node);
    Bookmark b;
    b.name = m.Need("name").Text(kMaxNameBytes, false);
    b.view = ReadView(m.Need("view"));
    m.Finish();
    return b;
  }

  static TrackType ReadTrackType(const Node& node) {
    const std::string t = node.Text(16, false);
    for (TrackType type : {TrackType::Camera, TrackType::Layer, TrackType::Scene})
      if (t == TrackTypeName(type)) return type;
    node.Fail(Quoted(t) + " is no track type (camera, layer, scene)");
  }

  // Turns a property name into its index in the type's table. The same index is used in
  // Track::activeProperties and in Keyframe::values, so the table's order must agree with both. An
  // unknown name gets an error that lists the known ones.
  static int PropertyIndex(TrackType type, const Node& node) {
    const std::string name = node.Text(kMaxNameBytes, false);
    const auto table = PropertiesOf(type);
    for (std::size_t i = 0; i < table.size(); ++i)
      if (table[i].name == name) return int(i);
    std::string known;
    for (const PropertyInfo& p : table) known += (known.empty() ? "" : ", ") + std::string(p.name);
    node.Fail(Quoted(name) + " is no property of a " + std::string(TrackTypeName(type)) +
              " keyframe (" + known + ")");
  }

  // Picks the variant's alternative from the property's kind. The explicit casts matter: an Enum
  // or a Long must be stored as std::int32_t, the type that ReadKeyframe looks for when it checks
  // the projection.
  static Value ReadValue(ValueKind kind, const Node& n) {
    switch (kind) {
      case ValueKind::Enum: return std::int32_t(ReadProjection(n));
      case ValueKind::Long: return std::int32_t(n.Integer(-1000000, 1000000));
      case ValueKind::Double: return n.Real(-kMaxCoordinate, kMaxCoordinate);
      case ValueKind::Boolean: return n.Boolean();
      case ValueKind::Point: return n.Point();
      case ValueKind::Envelope: return n.Extent();
      case ValueKind::Color: return n.Rgb();
    }
    return {};
  }

  Keyframe ReadKeyframe(TrackType type, const Node& node) {
    Members m(node);
    Keyframe k;
    m.Optional("name", &k.name, [](const Node& n) { return n.Text(kMaxNameBytes, true); });
    k.time = m.Need("time").Real(-kMaxCoordinate, kMaxCoordinate);
    const auto table = PropertiesOf(type);
    // One empty slot for each property of the type; a slot that stays empty marks the property as
    // inactive in this keyframe.
    k.values.assign(table.size(), Value{});
    const Node values = m.Need("values");
    values.Expect(JsonValue::Type::Object);
    // The member names are data here, so they are walked directly and not through Members;
    // PropertyIndex refuses the unknown ones.
    for (const auto& [name, value] : values.value().members) {
      const Node item(value, values.path() + "." + name);
      // PropertyIndex reads its name from a node, but a member's name is not a value in the tree.
      // This temporary string value stands in for it, with the line of the member's value so that
      // a fault still points into the file.
      JsonValue key;
      key.type = JsonValue::Type::String;
      key.text = name;
      key.line = value.line;
      const int index = PropertyIndex(type, Node(key, item.path()));
      k.values[std::size_t(index)] = ReadValue(table[std::size_t(index)].kind, item);
    }
    if (type == TrackType::Camera) {
      // A camera keyframe holds the values of its projection only.
      const bool ortho = std::holds_alternative<std::int32_t>(k.values[0]) &&
                         std::get<std::int32_t>(k.values[0]) == std::int32_t(Projection::Ortho);
      // Slot 7 is the only one besides the projection that an ortho keyframe may fill, and the
      // only one a perspective keyframe may not. A filled slot 3 therefore fails with ortho (true
      // != false), slot 7 with perspective (false != true). A keyframe without a projection is
      // treated as perspective.
      for (std::size_t i = 1; i < k.values.size(); ++i)
        if (!std::holds_alternative<std::monostate>(k.values[i]) && ortho != (i == 7))
          values.Fail(std::string(ortho ? "an ortho" : "a perspective") +
                      " camera keyframe holds no " + std::string(table[i].name));
    }
    m.Finish();
    return k;
  }

  Track ReadTrack(const Node& node) {
    Members m(node);
    Track t;
    t.name = m.Need("name").Text(kMaxNameBytes, false);
    // Needed before the rest: it decides what "object" may name and which property table applies
    // to "properties" and the keyframes.
    t.type = ReadTrackType(m.Need("type"));
    m.Optional("enabled", &t.enabled, [](const Node& n) { return n.Boolean(); });
    if (std::optional<Node> n = m.Get("object")) {
      if (t.type == TrackType::Scene) n->Fail("a scene track animates the scene: it names no object");
      t.object = n->Text(kMaxNameBytes, false);
      if (t.type == TrackType::Camera && !HasViewer(t.object))
        n->Fail("no viewer has the caption " + Quoted(t.object));
      if (t.type == TrackType::Layer) {
        // Layer names need not be unique in a document, but a track finds its layer by name alone.
        // Only a name borne by exactly one layer, at any depth, is accepted.
        const int found = CountLayers(scene_.layers, t.object);
        if (found != 1)
          n->Fail(found == 0 ? "no layer is called " + Quoted(t.object)
                             : std::to_string(found) + " layers are called " + Quoted(t.object));
      }
    } else if (t.type == TrackType::Layer) {
      node.Fail("a layer track needs the member \"object\", the layer's name");
    }
    if (std::optional<Node> n = m.Get("properties")) {
      // The set does two jobs: a failed insert reveals a property listed twice, and its order
      // makes activeProperties ascending whatever the file's order. Indices 3, 1 are stored as 1,
      // 3.
      std::set<int> seen;
      // At least one item is required, because an empty list in the document already means all
      // properties.
      for (const Node& item : n->Items(1, PropertiesOf(t.type).size())) {
        const int index = PropertyIndex(t.type, item);
        if (!seen.insert(index).second) item.Fail("the property is listed twice");
      }
      t.activeProperties.assign(seen.begin(), seen.end());
    }
    const Node keyframes = m.Need("keyframes");
    const std::vector<Node> items = keyframes.Items(0, std::size_t(kMaxKeyframes));
    // The array alone passed the limit above; this adds the keyframes of the earlier tracks. It
    // runs before any keyframe of this track is read, so an excess costs no further work.
    if (keyframeCount_ + items.size() > std::size_t(kMaxKeyframes))
      keyframes.Fail("more than " + std::to_string(kMaxKeyframes) + " keyframes in all tracks");
    keyframeCount_ += items.size();
    for (const Node& item : items) {
      t.keyframes.push_back(ReadKeyframe(t.type, item));
      // Only a step back in time fails. Equal times are allowed: 0, 0.5, 0.5 is read, while 0.5,
      // 0.4 fails at the second keyframe.
      if (t.keyframes.size() > 1 && t.keyframes.back().time < t.keyframes[t.keyframes.size() - 2].time)
        item.Fail("keyframes must be listed in time order");
    }
    m.Finish();
    return t;
  }

  void ReadPlay(const Node& node) {
    Members m(node);
    PlaySettings& p = scene_.play;
    m.Optional("duration", &p.duration, [](const Node& n) { return n.Positive(kMaxDuration); });
    if (std::optional<Node> n = m.Get("interval")) {
      const std::vector<Node> v = n->Items(2, 2);
      p.first = v[0].Real(-kMaxCoordinate, kMaxCoordinate);
      p.last = v[1].Real(-kMaxCoordinate, kMaxCoordinate);
      // An empty interval is refused too. If "interval" is absent, the default 0 .. 1 stays.
      if (!(p.first < p.last)) n->Fail("the interval's first time must lie before its last");
    }
    m.Optional("loop", &p.loop, [](const Node& n) { return n.Boolean(); });
    m.Optional("reverse", &p.reverse, [](const Node& n) { return n.Boolean(); });
    m.Optional("passes", &p.passes, [](const Node& n) { return int(n.Integer(1, kMaxPasses)); });
    if (std::optional<Node> n = m.Get("select")) {
      // The JSON type tells the two forms apart: an array lists track names, a string is "all" or
      // a track type. An empty array is accepted and selects no track.
      if (n->value().type == JsonValue::Type::Array) {
        p.selection = Selection::Tracks;
        for (const Node& item : n->Items(0, kMaxTracks)) {
          std::string name = item.Text(kMaxNameBytes, false);
          bool known = false;
          // Looks in the tracks already read, which is why Read handles "play" last. One match is
          // enough, so a name shared by several tracks is accepted.
          for (const Track& t : scene_.tracks) known = known || t.name == name;
          if (!known) item.Fail("no track is called " + Quoted(name));
          p.selectedTracks.push_back(std::move(name));
        }
      } else {
        const std::string s = n->Text(16, false);
        if (s == "all") {
          p.selection = Selection::AllTracks;
        } else {
          p.selection = Selection::TracksOfType;
          p.selectedType = ReadTrackType(*n);
        }
      }
    }
    m.Optional("framesPerSecond", &p.framesPerSecond,
               [](const Node& n) { return int(n.Integer(1, kMaxFramesPerSecond)); });
    if (std::optional<Node> n = m.Get("frameSize")) {
      const std::vector<Node> v = n->Items(2, 2);
      // The pair is width, then height; each side must lie within 16 .. 4096.
      p.width = int(v[0].Integer(kMinFrameSide, kMaxFrameSide));
      p.height = int(v[1].Integer(kMinFrameSide, kMaxFrameSide));
    }
    m.Finish();
  }

  bool HasViewer(const std::string& caption) const {
    // Without a viewer list there is one implicit viewer called "Main", so a track may name it
    // although no entry exists.
    if (scene_.viewers.empty()) return caption == "Main";
    for (const Viewer& v : scene_.viewers)
      if (v.caption == caption) return true;
    return false;
  }

  static int CountLayers(const std::vector<Layer>& layers, const std::string& name) {
    int n = 0;
    // Adds 1 for a layer with this name and then whatever its own layers hold. Groups count like
    // other layers, so a group and a layer inside it with the same name give 2.
    for (const Layer& l : layers) n += (l.name == name) + CountLayers(l.layers, name);
    return n;
  }

  SceneDocument& scene_;
  int layerCount_ = 0;
  std::size_t keyframeCount_ = 0;
};

}  // namespace

std::optional<SceneFileError> ReadScene(std::string_view text, SceneDocument* scene) {
  if (text.size() > kMaxSceneFileBytes)
    return SceneFileError{0, "the file is larger than " + std::to_string(kMaxSceneFileBytes) + " bytes"};
  JsonValue root;
  // Syntax faults come back as a return value and faults of content as an exception; both leave
  // this function as a SceneFileError. The walk starts only on a tree that parsed completely.
  if (std::optional<JsonError> error = ParseJson(text, &root))
    return SceneFileError{error->line, error->message};
  try {
    Reader(scene).Read(Node(root, ""));
  } catch (const SceneFileError& error) {
    return error;
  } catch (const std::bad_alloc&) {
    return SceneFileError{0, "out of memory"};
  }
  return std::nullopt;
}

std::optional<SceneFileError> ReadSceneFile(const std::filesystem::path& path,
                                            SceneDocument* scene) {
  // Binary mode keeps the bytes as they are in the file, so the size limit counts what is really
  // stored.
  std::ifstream in(path, std::ios::binary);
  if (!in) return SceneFileError{0, "cannot be opened"};
  std::string text;
  char buffer[65536];
  // The last, partly filled read sets the stream's fail state but still delivers bytes, hence the
  // test of gcount. A file of 70000 bytes comes as 65536 and then 4464; the next read gives 0 and
  // ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    // Tested before appending, so the text never grows past the limit, and a source that keeps
    // delivering data is given up in good time.
    if (text.size() + std::size_t(in.gcount()) > kMaxSceneFileBytes)
      return SceneFileError{0, "the file is larger than " + std::to_string(kMaxSceneFileBytes) + " bytes"};
    text.append(buffer, std::size_t(in.gcount()));
  }
  // The loop ends in the same way at the end of the file and on a read error; bad() separates the
  // two, so a text cut short by an error is not parsed.
  if (in.bad()) return SceneFileError{0, "cannot be read"};
  return ReadScene(text, scene);
}

std::string FormatSceneError(const std::filesystem::path& path, const SceneFileError& error) {
  std::string text = path.string();
  if (error.line > 0) text += ":" + std::to_string(error.line);
  return text + ": " + error.message;
}

}  // namespace vistaro::app
