// SceneKeyframe: the keyframe of AnimationTypeScene, a snapshot of the scene-wide display
// settings that the host's scene graph holds: vertical exaggeration, the sun direction
// (azimuth and inclination, kept in one vector object in radians), the sun contrast and
// the background colour. Applying it writes them to the scene graph; interpolating blends
// them between two keyframes, the sun azimuth along the shorter way round the circle.
//
// The operations are split by concern:
//   scene_keyframe.cpp                the class, its typed values and IClone values
//   scene_keyframe_apply.cpp          ApplyToObject, CaptureFromObject, RefreshObject
//   scene_keyframe_interpolation.cpp  Interpolate of one property
//   scene_keyframe_color.cpp          the colour channel conversions
#pragma once

#include "animation/keyframes/keyframe_base.h"
#include "math/constants.h"
#include "stratix/interfaces/classes.h"

#include <span>

namespace stratix {

namespace scene_keyframe {

inline constexpr LONG kVerticalExaggeration = 0;
inline constexpr LONG kSunAzimuth = 1;
inline constexpr LONG kSunInclination = 2;
inline constexpr LONG kSunContrast = 3;
inline constexpr LONG kBackgroundColor = 4;
inline constexpr LONG kPropertyCount = 5;

// object must be VT_UNKNOWN holding an object that answers IHostScene and scene non-null
// (otherwise E_INVALIDARG); the scene graph is the object's (E_FAIL when it has none).
HRESULT OpenSceneGraph(IHostScene* scene, IUnknown* object, ComPtr<IHostSceneGraph>& out);
HRESULT OpenSceneGraph(IHostScene* scene, const VARIANT& object, ComPtr<IHostSceneGraph>& out);

}  // namespace scene_keyframe

class SceneKeyframe final : public KeyframeBase<SceneKeyframe> {
 public:
  // Throws when its vector or colour object cannot be made (the factory reports it).
  explicit SceneKeyframe(IUnknown* outer);

  static const CLSID& ClassId() { return CLSID_SceneKeyframe; }
  static const CLSID& TypeClassId() { return CLSID_AnimationTypeScene; }
  static const OLECHAR* ClassName() { return u"SceneKeyframe"; }
  // vertical exaggeration, sun azimuth, sun inclination, sun contrast, background colour.
  static std::span<const AnimationPropertyType> PropertyTypes();

  double VerticalExaggeration() const { return verticalExaggeration_; }
  IGeoVector3D* SunVector() const { return sun_.get(); }
  LONG Contrast() const { return contrast_; }
  // The stored colour's RGB value (white when it cannot be read).
  LONG Rgb() const;

 private:
  friend class KeyframeBase<SceneKeyframe>;
  ~SceneKeyframe() override = default;

  // ---- Typed values (scene_keyframe.cpp) ----
  HRESULT GetLong(LONG index, LONG* value);
  HRESULT SetLong(LONG index, LONG value);
  HRESULT GetDouble(LONG index, double* value);
  HRESULT SetDouble(LONG index, double value);
  HRESULT GetColor(LONG index, ComPtr<IHostColor>& out);
  HRESULT SetColor(LONG index, IHostColor* value);

  // ---- Object operations (scene_keyframe_apply.cpp) ----
  HRESULT Apply(IHostScene* scene, const VARIANT& object);
  HRESULT Capture(IHostScene* scene, const VARIANT& object);
  HRESULT Refresh(IHostScene* scene, const VARIANT& object);

  // ---- Interpolate hooks (scene_keyframe_interpolation.cpp) ----
  struct Target {
    ComPtr<IHostSceneGraph> sceneGraph;
  };
  HRESULT OpenTarget(IHostScene* scene, IUnknown* object, Target& target);
  HRESULT InterpolateProperty(Target& target, const KeyframeSegment<SceneKeyframe>& segment);
  // Azimuth (degrees) or inclination (radians) into the working vector, which is sent.
  HRESULT WriteSunAngle(IHostSceneGraph* sceneGraph, LONG property, double value);

  // ---- IClone hooks (scene_keyframe.cpp) ----
  HRESULT AssignValues(const SceneKeyframe& source);
  HRESULT ValuesEqual(const SceneKeyframe& other, bool& equal);

  double verticalExaggeration_ = 1.0;
  ComPtr<IGeoVector3D> sun_;  // azimuth and inclination, radians
  LONG contrast_ = 50;
  ComPtr<IHostColor> color_;
  // The interpolated sun direction of the current playback frame: a copy of sun_ made by
  // the first azimuth or inclination interpolation, dropped by RefreshObject.
  ComPtr<IGeoVector3D> working_;
};

}  // namespace stratix
