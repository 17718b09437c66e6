// The class: construction with its defaults, the typed values and the IClone values.
#include "animation/types/layer_keyframe.h"

#include "animation/types/layer_keyframe_shared.h"

namespace stratix {

using namespace layer_keyframe;

namespace {

constexpr AnimationPropertyType kPropertyTypes[kPropertyCount] = {
    PropertyTypeBoolean,  // 0 visibility
    PropertyTypeLong,     // 1 transparency
    PropertyTypePoint,    // 2 translation
    PropertyTypePoint,    // 3 scale
    PropertyTypePoint,    // 4 rotation
    PropertyTypePoint,    // 5 centre offset
};

// Defaults of translation, scale, rotation and centre offset.
constexpr WKSPointZ kDefaultPoints[kPointCount] = {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}};

ComPtr<IGeoPoint> MakeDefaultPoint(const WKSPointZ& p) {
  ComPtr<IGeoPoint> point = keyframe_values::MakeOwned<IGeoPoint>(CLSID_PointGeometry);
  point->PutCoords(p.X, p.Y);
  point->PutZ(p.Z);
  return point;
}

}  // namespace

bool layer_keyframe::IsPointProperty(LONG property) {
  return property >= kFirstPoint && property < kFirstPoint + kPointCount;
}

LayerKeyframe::LayerKeyframe(IUnknown* outer) : KeyframeBase<LayerKeyframe>(outer) {
  for (LONG i = 0; i < kPointCount; ++i) points_[i] = MakeDefaultPoint(kDefaultPoints[i]);
}

std::span<const AnimationPropertyType> LayerKeyframe::PropertyTypes() { return kPropertyTypes; }

// ---- Typed values (KeyframeBase calls these only for the pairs of the property table) --

HRESULT LayerKeyframe::GetLong(LONG, LONG* value) {
  *value = transparency_;
  return S_OK;
}

HRESULT LayerKeyframe::SetLong(LONG, LONG value) {
  transparency_ = value;
  return S_OK;
}

HRESULT LayerKeyframe::GetBoolean(LONG, VARIANT_BOOL* value) {
  *value = visible_;
  return S_OK;
}

HRESULT LayerKeyframe::SetBoolean(LONG, VARIANT_BOOL value) {
  visible_ = value;
  return S_OK;
}

// A copy of the stored point, which is made z-aware first so that the copy is too.
HRESULT LayerKeyframe::GetPoint(LONG index, ComPtr<IGeoPoint>& out) {
  IGeoPoint* stored = Point(index);
  if (ComPtr<IGeoZAware> aware = com_query<IGeoZAware>(stored)) aware->SetZAware(VARIANT_TRUE);
  return keyframe_values::CloneValue(stored, out);
}

// A copy of the caller's point replaces the stored one; a point without IClone is refused.
HRESULT LayerKeyframe::SetPoint(LONG index, IGeoPoint* value) {
  ComPtr<IGeoPoint> copy;
  const HRESULT hr = keyframe_values::CloneValue(value, copy);
  if (FAILED(hr)) return hr;
  points_[index - kFirstPoint] = std::move(copy);
  return S_OK;
}

// ---- IClone values ---------------------------------------------------------------------

// The object-changed flag stays this keyframe's own.
HRESULT LayerKeyframe::AssignValues(const LayerKeyframe& source) {
  visible_ = source.visible_;
  transparency_ = source.transparency_;
  for (LONG i = 0; i < kPointCount; ++i) {
    const HRESULT hr = keyframe_values::AssignValue(points_[i], source.points_[i].get());
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// Stops at the first difference.
HRESULT LayerKeyframe::ValuesEqual(const LayerKeyframe& other, bool& equal) {
  equal = visible_ == other.visible_ && transparency_ == other.transparency_;
  for (LONG i = 0; equal && i < kPointCount; ++i) {
    const HRESULT hr = keyframe_values::ValuesEqual(points_[i].get(), other.points_[i].get(), equal);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

}  // namespace stratix
