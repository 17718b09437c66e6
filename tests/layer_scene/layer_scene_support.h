// What the layer and scene keyframe tests share beyond tests/support: keyframes made
// through their class factories (ObCreateInstance, as a host makes them), a real host scene
// of the reference host (vistaro) with its layers, value makers and readers, and readers of
// the host's state (transform nodes, transparency channels, the scene graph's settings).
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"
#include "obcore/obcore.h"
#include "stratix/host/scene.h"
#include "stratix/interfaces/classes.h"
#include "stratix/interfaces/keyframe.h"
#include "support/colors.h"
#include "support/geometry.h"
#include "support/lists.h"
#include "support/matrices.h"
#include "support/scene_graph.h"
#include "support/scene_stand_ins.h"
#include "vistaro/interfaces.h"
#include "vistaro/model.h"

#include <gtest/gtest.h>

#include <array>

namespace layer_scene_test {

struct Rgbf {
  float r, g, b;
  friend bool operator==(const Rgbf&, const Rgbf&) = default;
};
void PrintTo(const Rgbf& c, std::ostream* os);

// ---- Keyframes --------------------------------------------------------------------------
ComPtr<IKeyframe> NewLayerKeyframe();
ComPtr<IKeyframe> NewSceneKeyframe();
// A keyframe at time with every property active.
ComPtr<IKeyframe> LayerKeyframeAt(double time);
ComPtr<IKeyframe> SceneKeyframeAt(double time);

// ---- Values -----------------------------------------------------------------------------
using test_support::BareScene;
using test_support::MakeLongList;
using test_support::MakePoint;
using test_support::NotAnObject;

using test_support::MakeColor;
using test_support::RgbOf;
// An owned VT_UNKNOWN VARIANT holding the object (null allowed).
Variant ObjectArg(IUnknown* object);

LONG LongValue(IKeyframe* keyframe, LONG index);
VARIANT_BOOL BooleanValue(IKeyframe* keyframe, LONG index);
double DoubleValue(IKeyframe* keyframe, LONG index);
WKSPointZ PointValue(IKeyframe* keyframe, LONG index);
LONG ColorValue(IKeyframe* keyframe, LONG index);
VARIANT_BOOL ObjectChanged(IKeyframe* keyframe);
bool ValuesEqual(IKeyframe* a, IKeyframe* b);
using test_support::ActiveProperties;

// A layer keyframe holding these values.
struct LayerValues {
  VARIANT_BOOL visible;
  LONG transparency;
  WKSPointZ translation, scale, rotation, center;
};
void SetLayerValues(IKeyframe* keyframe, const LayerValues& values);

// ---- Expected in-between values, computed here on their own --------------------------------
// The eased cubic a0 + (a1 - a0)(0.9 s u^2 + 2.1 s^2 u + s^3), u = 1 - s.
double Ease(double a0, double a1, double s);
// Angles more than 180 degrees apart: the larger one less 360.
void ShortWay(double& a0, double& a1);
// The cubic Bezier from p0 to p1 at s whose handles (0.3 times the segment projected on
// prev -> p1 and next -> p0) follow the neighbours; a missing neighbour: along the segment.
WKSPointZ Bezier(const WKSPointZ& prev, const WKSPointZ& p0, const WKSPointZ& p1,
                 const WKSPointZ& next, bool noPrevious, bool noNext, double s);
WKSPointZ Linear(const WKSPointZ& p0, const WKSPointZ& p1, double s);

// ---- Host state -------------------------------------------------------------------------
using test_support::ContentOf;
using test_support::NodesOf;
using test_support::SceneGraphOf;
ComPtr<ISceneGraphNode> LayerNode(IHostScene* scene, IUnknown* layer);
LONG KindOf(ISceneGraphNode* node);
// The transform node under the layer's node, or null when the content is none.
ComPtr<ITransformNode> TransformOf(IHostScene* scene, IUnknown* layer);
LONG RefreshCount(IUnknown* node);

// A transform node's state as its getters report it (rotation as x, y, z angles).
struct TransformState {
  bool enabled;
  bool changing;
  WKSPointZ translation, scale, rotation, center;
};
TransformState StateOf(ITransformNode* node);
// Each coordinate within the tolerance, `what` naming the value in a failure.
using test_support::ExpectNear;

// The 4x4 column-major matrix the host's renderer draws the node's children with, and
// the one computed on its own (T(translation) T(centre) Rz Ry Rx S T(-centre)).
using test_support::Matrix;
using test_support::TransformMatrix;
Matrix MatrixOf(ITransformNode* node);

// The transparency the host holds in each channel of a layer.
struct Transparency {
  LONG sceneGraph;     // GetLayerTransparency
  LONG node;           // the layer node's INodeTransparency
  SHORT layer;         // the layer's ILayerTransparency
  bool filter;         // a display filter is installed
  SHORT alpha;         // its alpha (255 when none)
  bool dirty;          // the scene graph's dirty flag of the layer
};
Transparency TransparencyOf(IHostScene* scene, IUnknown* layer);

// The scene graph's settings.
struct SceneSettings {
  double ve;
  double azimuth;      // radians
  double inclination;  // radians
  LONG contrast;
  Rgbf background;
};
SceneSettings SettingsOf(IHostScene* scene);
ComPtr<IGeoVector3D> SunOf(IHostScene* scene);
// The unit vector at the azimuth (clockwise from north) and inclination.
ComPtr<IGeoVector3D> MakeVector(double azimuthDegrees, double inclinationDegrees);

// ---- Fixtures ---------------------------------------------------------------------------

// A host scene with the layers A, B and a group G holding C.
class HostScene : public ::testing::Test {
 protected:
  void SetUp() override;
  IHostScene* scene() const { return build.scene(); }
  ComPtr<IHostSceneGraph> sceneGraph() const { return SceneGraphOf(scene()); }

  vistaro::SceneBuilder build;
  ComPtr<IHostLayer> a, b, g, c;
};

}  // namespace layer_scene_test
