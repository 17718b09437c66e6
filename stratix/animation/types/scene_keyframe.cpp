// The class: construction with its defaults, the typed values and the IClone values.
#include "animation/types/scene_keyframe.h"

#include "animation/types/layer_keyframe_shared.h"

#include <cmath>

namespace stratix {

using namespace scene_keyframe;

namespace {

constexpr AnimationPropertyType kPropertyTypes[kPropertyCount] = {
    PropertyTypeDouble,  // 0 vertical exaggeration
    PropertyTypeLong,    // 1 sun azimuth, degrees
    PropertyTypeLong,    // 2 sun inclination, degrees
    PropertyTypeLong,    // 3 sun contrast
    PropertyTypeColor,   // 4 background colour
};

constexpr LONG kWhite = 0xFFFFFF;
// Degrees this close to a whole number are that number: the radians round trip of a
// whole degree value must not truncate 45 to 44 (44.99999999999999).
constexpr double kWholeDegreeTolerance = 1e-9;

// The vector's angle in degrees, truncated toward zero. An azimuth just short of a full
// turn that snaps to 360 is 0: azimuths lie in [0, 360).
HRESULT AngleDegrees(IGeoVector3D* vector, LONG property, LONG* value) {
  double radians = 0.0;
  const HRESULT hr = property == kSunAzimuth ? vector->GetAzimuth(&radians)
                                             : vector->GetInclination(&radians);
  if (FAILED(hr)) return hr;
  const double degrees = radians * 180.0 / kPi;
  const double whole = std::round(degrees);
  *value = keyframe_values::TruncateToLong(
      std::fabs(degrees - whole) < kWholeDegreeTolerance ? whole : degrees);
  if (property == kSunAzimuth && *value == 360) *value = 0;
  return S_OK;
}

}  // namespace

SceneKeyframe::SceneKeyframe(IUnknown* outer)
    : KeyframeBase<SceneKeyframe>(outer),
      sun_(keyframe_values::MakeOwned<IGeoVector3D>(CLSID_Vector3DGeometry)),
      color_(keyframe_values::MakeOwned<IHostColor>(CLSID_RgbColor)) {
  sun_->PutComponents(1.0, 1.0, 1.0);
  sun_->Normalize();
  color_->PutRGB(kWhite);
}

std::span<const AnimationPropertyType> SceneKeyframe::PropertyTypes() { return kPropertyTypes; }

LONG SceneKeyframe::Rgb() const {
  LONG rgb = kWhite;
  color_->GetRGB(&rgb);
  return rgb;
}

// ---- Typed values (KeyframeBase calls these only for the pairs of the property table) --

HRESULT SceneKeyframe::GetLong(LONG index, LONG* value) {
  if (index == kSunContrast) {
    *value = contrast_;
    return S_OK;
  }
  return AngleDegrees(sun_.get(), index, value);
}

HRESULT SceneKeyframe::SetLong(LONG index, LONG value) {
  const double radians = value * kPi / 180.0;
  switch (index) {
    case kSunAzimuth:
      return sun_->PutAzimuth(radians);
    case kSunInclination:
      return sun_->PutInclination(radians);
    default:
      contrast_ = value;
      return S_OK;
  }
}

HRESULT SceneKeyframe::GetDouble(LONG, double* value) {
  *value = verticalExaggeration_;
  return S_OK;
}

HRESULT SceneKeyframe::SetDouble(LONG, double value) {
  verticalExaggeration_ = value;
  return S_OK;
}

// A new colour holding the stored RGB value.
HRESULT SceneKeyframe::GetColor(LONG, ComPtr<IHostColor>& out) {
  ComPtr<IHostColor> color = ObCreate<IHostColor>(CLSID_RgbColor);
  if (!color) return E_FAIL;
  const HRESULT hr = color->PutRGB(Rgb());
  if (FAILED(hr)) return hr;
  out = std::move(color);
  return S_OK;
}

// Only the RGB value of the caller's colour is taken.
HRESULT SceneKeyframe::SetColor(LONG, IHostColor* value) {
  LONG rgb = 0;
  const HRESULT hr = value->GetRGB(&rgb);
  if (FAILED(hr)) return hr;
  return color_->PutRGB(rgb);
}

// ---- IClone values ---------------------------------------------------------------------

// The working vector stays this keyframe's own.
HRESULT SceneKeyframe::AssignValues(const SceneKeyframe& source) {
  verticalExaggeration_ = source.verticalExaggeration_;
  HRESULT hr = keyframe_values::AssignValue(sun_, source.sun_.get());
  if (FAILED(hr)) return hr;
  contrast_ = source.contrast_;
  hr = keyframe_values::AssignValue(color_, source.color_.get());
  return FAILED(hr) ? hr : S_OK;
}

HRESULT SceneKeyframe::ValuesEqual(const SceneKeyframe& other, bool& equal) {
  equal = verticalExaggeration_ == other.verticalExaggeration_ && contrast_ == other.contrast_;
  if (!equal) return S_OK;
  HRESULT hr = keyframe_values::ValuesEqual(sun_.get(), other.sun_.get(), equal);
  if (FAILED(hr) || !equal) return hr;
  return keyframe_values::ValuesEqual(color_.get(), other.color_.get(), equal);
}

}  // namespace stratix
