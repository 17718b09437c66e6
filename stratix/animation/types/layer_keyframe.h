// LayerKeyframe: the keyframe of AnimationTypeLayer, a snapshot of a scene layer's
// visibility, transparency and 3D placement (translation, scale, rotation and rotation
// centre). Applying it shows or hides the layer, sets its transparency through the host's
// channels and sets the transform node that it keeps directly under the layer's node in
// the scene graph; interpolating it moves the layer along linear or spline paths.
//
// The operations are split by concern:
//   layer_keyframe.cpp                the class, its typed values and IClone values
//   layer_keyframe_object.cpp         the layer and scene graph an operation works on,
//                                     and the layer's transform node
//   layer_keyframe_transparency.cpp   the transparency procedure over every host channel
//   layer_keyframe_apply.cpp          ApplyToObject, CaptureFromObject, RefreshObject
//   layer_keyframe_interpolation.cpp  Interpolate of one property
//   layer_keyframe_shared.cpp         what the scene keyframe shares with it (truncated
//                                     integer blends, owned value objects)
#pragma once

#include "animation/keyframes/keyframe_base.h"
#include "stratix/interfaces/classes.h"

#include <array>
#include <span>

namespace stratix {

namespace layer_keyframe {

inline constexpr LONG kVisibility = 0;
inline constexpr LONG kTransparency = 1;
inline constexpr LONG kTranslation = 2;
inline constexpr LONG kScale = 3;
inline constexpr LONG kRotation = 4;  // degrees about x, y, z; the host takes them as z, y, x
inline constexpr LONG kCenter = 5;
inline constexpr LONG kPropertyCount = 6;
inline constexpr LONG kFirstPoint = kTranslation;
inline constexpr LONG kPointCount = 4;

bool IsPointProperty(LONG property);

// The layer an operation works on and its scene graph.
struct LayerObject {
  IUnknown* object = nullptr;  // the layer as passed in the VARIANT (the host's key)
  ComPtr<IHostLayer> layer;
  ComPtr<IHostSceneGraph> sceneGraph;
};

// object must be a layer and scene non-null (otherwise E_INVALIDARG); the scene graph
// comes from the scene (E_FAIL when the scene has none).
HRESULT OpenLayer(IHostScene* scene, IUnknown* object, LayerObject& out);
// The same for the object VARIANT, which must be VT_UNKNOWN.
HRESULT OpenLayer(IHostScene* scene, const VARIANT& object, LayerObject& out);

// The layer's transform node, found or inserted under its node (S_OK); S_FALSE when none
// can be had (no scene-graph nodes, no layer node, a node that takes no transform, or a
// host that refuses a step).
HRESULT LayerTransform(const LayerObject& target, ComPtr<ITransformNode>& node);
// Hands the transform node to the scene graph's RefreshNode.
void RefreshTransform(const LayerObject& target, ITransformNode* node);
// The point property's value into the transform node: translation, scale, rotation
// (given to the host as z, y, x) or centre.
void WritePointProperty(ITransformNode* node, LONG property, const WKSPointZ& value);

// The transparency procedure: percent p written through every transparency channel of
// the host (scene graph symbols, layer node, display filter, layer). S_OK at once when
// the scene graph reports p already; E_FAIL for a layer without ILayerExtensions, with
// nothing written.
HRESULT ApplyTransparency(const LayerObject& target, LONG percent);

// The display filter's alpha for a transparency percent: 255 - p * 255 / 100 truncated
// toward zero, taken as a 16-bit value. A filter is installed when it is below 254.
SHORT FilterAlpha(LONG percent);
inline constexpr SHORT kOpaqueAlphaFloor = 254;

}  // namespace layer_keyframe

class LayerKeyframe final : public KeyframeBase<LayerKeyframe> {
 public:
  // Throws when its point objects cannot be made (the factory reports the failure).
  explicit LayerKeyframe(IUnknown* outer);

  static const CLSID& ClassId() { return CLSID_LayerKeyframe; }
  static const CLSID& TypeClassId() { return CLSID_AnimationTypeLayer; }
  static const OLECHAR* ClassName() { return u"LayerKeyframe"; }
  // visibility, transparency, translation, scale, rotation, centre offset.
  static std::span<const AnimationPropertyType> PropertyTypes();

  // The stored point of a point property (2..5); never null.
  IGeoPoint* Point(LONG property) const { return points_[property - layer_keyframe::kFirstPoint].get(); }
  VARIANT_BOOL Visibility() const { return visible_; }
  LONG Transparency() const { return transparency_; }

 private:
  friend class KeyframeBase<LayerKeyframe>;
  ~LayerKeyframe() override = default;

  // ---- Typed values (layer_keyframe.cpp) ----
  HRESULT GetLong(LONG index, LONG* value);
  HRESULT SetLong(LONG index, LONG value);
  HRESULT GetBoolean(LONG index, VARIANT_BOOL* value);
  HRESULT SetBoolean(LONG index, VARIANT_BOOL value);
  HRESULT GetPoint(LONG index, ComPtr<IGeoPoint>& out);
  HRESULT SetPoint(LONG index, IGeoPoint* value);
  // A null colour is refused at every index; the layer keyframe holds no colour.
  bool NullObjectRejectedAtAnyIndex(AnimationPropertyType type) { return type == PropertyTypeColor; }
  VARIANT_BOOL ObjectChanged() { return objectChanged_; }

  // ---- Object operations (layer_keyframe_apply.cpp) ----
  HRESULT Apply(IHostScene* scene, const VARIANT& object);
  HRESULT Capture(IHostScene* scene, const VARIANT& object);
  HRESULT Refresh(IHostScene* scene, const VARIANT& object);
  // Visibility onto the layer and into the scene graph.
  void WriteVisibility(const layer_keyframe::LayerObject& target);
  // Enable, reset, the active point properties, not changing, refresh.
  void ApplyTransform(const layer_keyframe::LayerObject& target);

  // ---- Interpolate hooks (layer_keyframe_interpolation.cpp) ----
  using Target = layer_keyframe::LayerObject;
  HRESULT OpenTarget(IHostScene* scene, IUnknown* object, Target& target);
  // Visibility switches at time stamps: written from this keyframe, no next needed.
  bool WritesWithoutNext(LONG property) { return property == layer_keyframe::kVisibility; }
  HRESULT WriteOwnValue(Target& target, LONG property);
  HRESULT InterpolateProperty(Target& target, const KeyframeSegment<LayerKeyframe>& segment);

  // ---- IClone hooks (layer_keyframe.cpp) ----
  HRESULT AssignValues(const LayerKeyframe& source);
  HRESULT ValuesEqual(const LayerKeyframe& other, bool& equal);

  VARIANT_BOOL visible_ = VARIANT_TRUE;
  LONG transparency_ = 0;  // percent, 0 opaque .. 100 invisible; not range-checked
  std::array<ComPtr<IGeoPoint>, layer_keyframe::kPointCount> points_;
  // Set by the first interpolated point property, never cleared (a copy starts FALSE).
  VARIANT_BOOL objectChanged_ = VARIANT_FALSE;
};

}  // namespace stratix
