// Keyframe values between a scene document and the library's keyframes: each property
// through the typed getter or setter of its kind (IKeyframe), geometry as new framework
// objects. Also the framework's value objects the program makes.
#pragma once

#include "keyframe_properties.h"
#include "scene_document.h"

#include "obcore/obcore.h"
#include "stratix/interfaces/stratix.h"

namespace vistaro::app {

ComPtr<IGeoPoint> MakePoint(const Vec3& p);
ComPtr<IGeoEnvelope> MakeRect(const Rect& r);
ComPtr<IGeoPointCollection> MakePolyline(const std::vector<Vec3>& vertices);
Vec3 PointOf(IGeoPoint* point);  // NaN coordinates for null
std::vector<Vec3> VerticesOf(IGeoPointCollection* points);

// The keyframe class of a track type (Bookmark3D, LayerKeyframe, SceneKeyframe) and the
// type's singleton.
REFCLSID KeyframeClass(TrackType type);
REFCLSID AnimationTypeClass(TrackType type);

// Writes the keyframe's values and makes exactly the properties that hold one active.
HRESULT PutKeyframeValues(IKeyframe* keyframe, TrackType type, const std::vector<Value>& values);
// The values of the keyframe's active properties (inactive ones empty).
HRESULT GetKeyframeValues(IKeyframe* keyframe, TrackType type, std::vector<Value>* values);

// A view as camera keyframe values, and back (values of the other projection ignored).
std::vector<Value> ViewValues(const View& view);
View ValuesView(const std::vector<Value>& values);

}  // namespace vistaro::app
