/*
 * Converts values both ways between the document's plain variants and the library's COM objects.
 * PutKeyframeValues and GetKeyframeValues walk the table of PropertiesOf and pass each slot to
 * PutValue or GetValue, which pick the typed call from the row's kind. An empty slot stands for an
 * inactive property in both directions. ViewValues and ValuesView sit on top and translate a
 * camera view to and from such a slot list, so a view reaches a camera by way of a keyframe.
 */
#include "keyframe_values.h"

#include <cmath>

namespace vistaro::app {

ComPtr<IGeoPoint> MakePoint(const Vec3& p) {
  ComPtr<IGeoPoint> point = ObCreate<IGeoPoint>(CLSID_PointGeometry);
  if (point) {
    point->PutCoords(p.x, p.y);
    point->PutZ(p.z);
  }
  return point;
}

ComPtr<IGeoEnvelope> MakeRect(const Rect& r) {
  ComPtr<IGeoEnvelope> envelope = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  if (envelope) envelope->PutCoords(r[0], r[1], r[2], r[3]);
  return envelope;
}

// An empty list gives an empty polyline. One vertex that cannot be made or added drops the whole
// line, so a caller gets all vertices or null.
ComPtr<IGeoPointCollection> MakePolyline(const std::vector<Vec3>& vertices) {
  ComPtr<IGeoPointCollection> line = ObCreate<IGeoPointCollection>(CLSID_PolylineGeometry);
  if (!line) return {};
  for (const Vec3& v : vertices) {
    ComPtr<IGeoPoint> point = MakePoint(v);
    if (!point || FAILED(line->AddPoint(point.get()))) return {};
  }
  return line;
}

Vec3 PointOf(IGeoPoint* point) {
  // Starting from NaN means a coordinate that no getter fills shows up as NaN instead of passing
  // for a real zero.
  Vec3 p{NAN, NAN, NAN};
  if (point) {
    point->QueryCoords(&p.x, &p.y);
    point->GetZ(&p.z);
  }
  return p;
}

std::vector<Vec3> VerticesOf(IGeoPointCollection* points) {
  std::vector<Vec3> vertices;
  LONG count = 0;
  if (!points || FAILED(points->GetPointCount(&count))) return vertices;
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IGeoPoint> point;
    points->GetPoint(i, point.put());
    // A point that comes back null is still pushed, as NaN coordinates, so vertex i of the result
    // stays point i of the collection.
    vertices.push_back(PointOf(point.get()));
  }
  return vertices;
}

REFCLSID KeyframeClass(TrackType type) {
  switch (type) {
    case TrackType::Camera: return CLSID_Bookmark3D;
    case TrackType::Layer: return CLSID_LayerKeyframe;
    case TrackType::Scene: break;
  }
  // Scene leaves the switch by break and shares this return with values outside the enum, so every
  // path returns a class.
  return CLSID_SceneKeyframe;
}

REFCLSID AnimationTypeClass(TrackType type) {
  switch (type) {
    case TrackType::Camera: return CLSID_AnimationTypeCamera;
    case TrackType::Layer: return CLSID_AnimationTypeLayer;
    case TrackType::Scene: break;
  }
  return CLSID_AnimationTypeScene;
}

namespace {

// The variant must hold the type that belongs to the kind: int32 for Enum and Long, double for
// Double, and so on. std::get throws std::bad_variant_access on a mismatch, which means an
// exception here and not a failed HRESULT.
HRESULT PutValue(IKeyframe* k, LONG index, ValueKind kind, const Value& value) {
  switch (kind) {
    case ValueKind::Enum: return k->SetEnumValue(index, std::get<std::int32_t>(value));
    case ValueKind::Long: return k->SetLongValue(index, std::get<std::int32_t>(value));
    case ValueKind::Double: return k->SetDoubleValue(index, std::get<double>(value));
    case ValueKind::Boolean:
      return k->SetBooleanValue(index, std::get<bool>(value) ? VARIANT_TRUE : VARIANT_FALSE);
    case ValueKind::Point: {
      ComPtr<IGeoPoint> p = MakePoint(std::get<Vec3>(value));
      return p ? k->SetPointValue(index, p.get()) : E_FAIL;
    }
    case ValueKind::Envelope: {
      ComPtr<IGeoEnvelope> e = MakeRect(std::get<Rect>(value));
      return e ? k->SetEnvelopeValue(index, e.get()) : E_FAIL;
    }
    case ValueKind::Color: {
      const Color& c = std::get<Color>(value);
      ComPtr<IHostColor> color = ObCreate<IHostColor>(CLSID_RgbColor);
      if (!color) return E_FAIL;
      // Red goes in the low byte: 255, 128, 0 packs to 0x0080FF. Channels must lie in 0..255, or
      // their bits spill into the neighbouring channel.
      color->PutRGB(LONG(c.red | c.green << 8 | c.blue << 16));
      return k->SetColorValue(index, color.get());
    }
  }
  return E_INVALIDARG;
}

// Writes *value on S_OK and leaves it alone otherwise. A success code other than S_OK therefore
// passes GetKeyframeValues without an error and leaves the slot empty.
HRESULT GetValue(IKeyframe* k, LONG index, ValueKind kind, Value* value) {
  HRESULT hr = E_INVALIDARG;
  switch (kind) {
    case ValueKind::Enum:
    case ValueKind::Long: {
      LONG v = 0;
      hr = kind == ValueKind::Enum ? k->GetEnumValue(index, &v) : k->GetLongValue(index, &v);
      if (hr == S_OK) *value = std::int32_t(v);
      break;
    }
    case ValueKind::Double: {
      double v = 0;
      if ((hr = k->GetDoubleValue(index, &v)) == S_OK) *value = v;
      break;
    }
    case ValueKind::Boolean: {
      VARIANT_BOOL v = VARIANT_FALSE;
      if ((hr = k->GetBooleanValue(index, &v)) == S_OK) *value = v != VARIANT_FALSE;
      break;
    }
    case ValueKind::Point: {
      ComPtr<IGeoPoint> p;
      if ((hr = k->GetPointValue(index, p.put())) == S_OK) *value = PointOf(p.get());
      break;
    }
    case ValueKind::Envelope: {
      ComPtr<IGeoEnvelope> e;
      if ((hr = k->GetEnvelopeValue(index, e.put())) == S_OK && e) {
        Rect r{};
        e->QueryCoords(&r[0], &r[1], &r[2], &r[3]);
        *value = r;
      }
      break;
    }
    case ValueKind::Color: {
      ComPtr<IHostColor> c;
      LONG rgb = 0;
      if ((hr = k->GetColorValue(index, c.put())) == S_OK && c && SUCCEEDED(c->GetRGB(&rgb)))
        *value = Color{int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)};
      break;
    }
  }
  return hr;
}

}  // namespace

HRESULT PutKeyframeValues(IKeyframe* keyframe, TrackType type, const std::vector<Value>& values) {
  const auto table = PropertiesOf(type);
  ComPtr<ILongArray> active = ObCreate<ILongArray>(CLSID_LongArray);
  if (!active) return E_FAIL;
  // Stops at the shorter of table and values, so a short list leaves the remaining properties
  // inactive and surplus values are ignored.
  for (std::size_t i = 0; i < table.size() && i < values.size(); ++i) {
    if (std::holds_alternative<std::monostate>(values[i])) continue;
    HRESULT hr = PutValue(keyframe, LONG(i), table[i].kind, values[i]);
    if (FAILED(hr)) return hr;
    active->Add(LONG(i));
  }
  // The active list is set last and replaces activity as a whole. If a value fails earlier, the
  // keyframe keeps its former active list although some values may already be written.
  return keyframe->SetActiveProperties(active.get());
}

HRESULT GetKeyframeValues(IKeyframe* keyframe, TrackType type, std::vector<Value>* values) {
  const auto table = PropertiesOf(type);
  values->assign(table.size(), Value{});
  for (std::size_t i = 0; i < table.size(); ++i) {
    VARIANT_BOOL active = VARIANT_FALSE;
    HRESULT hr = keyframe->GetPropertyActive(LONG(i), &active);
    if (FAILED(hr)) return hr;
    if (active == VARIANT_FALSE) continue;
    hr = GetValue(keyframe, LONG(i), table[i].kind, &(*values)[i]);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// Fills the slots of one projection and leaves the rest empty, so PutKeyframeValues makes just
// those active: 0 and 7 for Ortho, 0 to 6 otherwise.
std::vector<Value> ViewValues(const View& view) {
  std::vector<Value> values(PropertiesOf(TrackType::Camera).size());
  values[0] = std::int32_t(view.projection);
  if (view.projection == Projection::Ortho) {
    values[7] = view.orthoExtent;
  } else {
    values[1] = view.target;
    values[2] = view.azimuth;
    values[3] = view.inclination;
    values[4] = view.roll;
    values[5] = view.distance;
    values[6] = view.viewAngle;
  }
  return values;
}

View ValuesView(const std::vector<Value>& values) {
  View view;
  // Copies a slot if it exists and holds a double; otherwise the field keeps the default that View
  // gives it.
  auto number = [&](std::size_t i, double* field) {
    if (i < values.size() && std::holds_alternative<double>(values[i])) *field = std::get<double>(values[i]);
  };
  if (!values.empty() && std::holds_alternative<std::int32_t>(values[0]) &&
      std::get<std::int32_t>(values[0]) == std::int32_t(Projection::Ortho)) {
    view.projection = Projection::Ortho;
    if (values.size() > 7 && std::holds_alternative<Rect>(values[7])) view.orthoExtent = std::get<Rect>(values[7]);
    return view;
  }
  if (values.size() > 1 && std::holds_alternative<Vec3>(values[1])) view.target = std::get<Vec3>(values[1]);
  number(2, &view.azimuth);
  number(3, &view.inclination);
  number(4, &view.roll);
  number(5, &view.distance);
  number(6, &view.viewAngle);
  return view;
}

}  // namespace vistaro::app
