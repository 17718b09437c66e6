/*
 * Builds keyframes, computes expected in-between values and reads back what the host holds, for
 * the layer and scene tests. The expected values are worked out here on their own, without calling
 * a keyframe, so they can be compared with what Interpolate wrote. The readers start from values a
 * test would not expect, such as NAN or -1, so that a getter which writes nothing shows up in the
 * comparison. Helpers that return a value report trouble with EXPECT and go on, since the ASSERT
 * macros need a void function; a caller may therefore get a null pointer after a reported failure.
 */
#include "layer_scene_support.h"

#include <cmath>
#include <numbers>
#include <ostream>

namespace layer_scene_test {

// GoogleTest finds this overload through the namespace of Rgbf and uses it to print colours in
// failure messages.
void PrintTo(const Rgbf& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// ---- Keyframes --------------------------------------------------------------------------

ComPtr<IKeyframe> NewLayerKeyframe() {
  ComPtr<IKeyframe> keyframe = ObCreate<IKeyframe>(CLSID_LayerKeyframe);
  EXPECT_TRUE(keyframe);
  return keyframe;
}

ComPtr<IKeyframe> NewSceneKeyframe() {
  ComPtr<IKeyframe> keyframe = ObCreate<IKeyframe>(CLSID_SceneKeyframe);
  EXPECT_TRUE(keyframe);
  return keyframe;
}

ComPtr<IKeyframe> LayerKeyframeAt(double time) {
  ComPtr<IKeyframe> keyframe = NewLayerKeyframe();
  // A failed creation is already reported by then; the null goes back to the caller, who should
  // assert on it.
  if (keyframe) keyframe->SetTimeStamp(time);
  return keyframe;
}

ComPtr<IKeyframe> SceneKeyframeAt(double time) {
  ComPtr<IKeyframe> keyframe = NewSceneKeyframe();
  if (keyframe) keyframe->SetTimeStamp(time);
  return keyframe;
}

// ---- Values -----------------------------------------------------------------------------

Variant ObjectArg(IUnknown* object) { return Variant(object); }

LONG LongValue(IKeyframe* keyframe, LONG index) {
  LONG value = -12345;
  EXPECT_EQ(keyframe->GetLongValue(index, &value), S_OK) << "long " << index;
  return value;
}

VARIANT_BOOL BooleanValue(IKeyframe* keyframe, LONG index) {
  VARIANT_BOOL value = 7;
  EXPECT_EQ(keyframe->GetBooleanValue(index, &value), S_OK) << "boolean " << index;
  return value;
}

double DoubleValue(IKeyframe* keyframe, LONG index) {
  // NAN compares unequal to everything, itself included, so an unwritten value cannot pass an
  // equality check.
  double value = NAN;
  EXPECT_EQ(keyframe->GetDoubleValue(index, &value), S_OK) << "double " << index;
  return value;
}

WKSPointZ PointValue(IKeyframe* keyframe, LONG index) {
  ComPtr<IGeoPoint> point;
  EXPECT_EQ(keyframe->GetPointValue(index, point.put()), S_OK) << "point " << index;
  return test_support::Coords(point.get());
}

LONG ColorValue(IKeyframe* keyframe, LONG index) {
  ComPtr<IHostColor> color;
  EXPECT_EQ(keyframe->GetColorValue(index, color.put()), S_OK) << "colour " << index;
  return RgbOf(color.get());
}

VARIANT_BOOL ObjectChanged(IKeyframe* keyframe) {
  VARIANT_BOOL changed = 7;
  EXPECT_EQ(keyframe->GetObjectChanged(&changed), S_OK);
  return changed;
}

bool ValuesEqual(IKeyframe* a, IKeyframe* b) {
  ComPtr<IClone> left = com_query<IClone>(a);
  ComPtr<IClone> right = com_query<IClone>(b);
  VARIANT_BOOL equal = 7;
  EXPECT_EQ(left->IsEqual(right.get(), &equal), S_OK);
  return equal == VARIANT_TRUE;
}

// The indexes are the layer keyframe's property numbers, each with the setter of its type. A
// failing ASSERT leaves this helper alone, and the calling test runs on with the remaining values
// unset.
void SetLayerValues(IKeyframe* keyframe, const LayerValues& v) {
  ASSERT_EQ(keyframe->SetBooleanValue(0, v.visible), S_OK);
  ASSERT_EQ(keyframe->SetLongValue(1, v.transparency), S_OK);
  ASSERT_EQ(keyframe->SetPointValue(2, MakePoint(v.translation).get()), S_OK);
  ASSERT_EQ(keyframe->SetPointValue(3, MakePoint(v.scale).get()), S_OK);
  ASSERT_EQ(keyframe->SetPointValue(4, MakePoint(v.rotation).get()), S_OK);
  ASSERT_EQ(keyframe->SetPointValue(5, MakePoint(v.center).get()), S_OK);
}

// ---- Expected in-between values ----------------------------------------------------------

double Ease(double a0, double a1, double s) {
  // The curve of Bezier in one dimension, with handles of 0.3 of the span at both ends: 3 * 0.3 =
  // 0.9 and 3 * 0.7 = 2.1 are the middle weights. It starts and ends a little slower than linear:
  // fraction 0.25 gives 0.240625, 0.5 gives 0.5.
  const double u = 1 - s;
  return a0 + (a1 - a0) * (0.9 * s * u * u + 2.1 * s * s * u + s * s * s);
}

// Changes at most one of the two angles in place, and by a single turn, so the result can be
// negative: 0 and 181 become 0 and -179. A difference of exactly 180 is left alone.
void ShortWay(double& a0, double& a1) {
  if (std::fabs(a1 - a0) <= 180) return;
  (a0 > a1 ? a0 : a1) -= 360;
}

namespace {

// 0.3 times the segment d projected on the direction g (or along d itself).
WKSPointZ HandleOf(bool missing, const WKSPointZ& g, const WKSPointZ& d) {
  // The length test keeps the division below away from zero when the points on either side
  // coincide. For g = (20, 5, 4) and d = (10, 10, 4) the factor is 0.3 * 266 / 441, about 0.181,
  // and the handle about (3.62, 0.90, 0.72).
  if (missing || Dot(g, g) < 1e-7) return 0.3 * d;
  return (0.3 * Dot(g, d) / Dot(g, g)) * g;
}

}  // namespace

WKSPointZ Bezier(const WKSPointZ& prev, const WKSPointZ& p0, const WKSPointZ& p1,
                 const WKSPointZ& next, bool noPrevious, bool noNext, double s) {
  // Each handle follows the line joining the points on either side of its end. For the second one
  // both differences are reversed, so that it points from p1 back into the segment.
  const WKSPointZ c1 = p0 + HandleOf(noPrevious, p1 - prev, p1 - p0);
  const WKSPointZ c2 = p1 + HandleOf(noNext, p0 - next, p0 - p1);
  const double u = 1 - s;
  // The four weights add up to 1. At s = 0 just p0 is left and at s = 1 just p1, so the curve
  // passes through both.
  const double w0 = u * u * u, w1 = 3 * u * u * s, w2 = 3 * u * s * s, w3 = s * s * s;
  return (w0 * p0 + w1 * c1) + (w2 * c2 + w3 * p1);
}

WKSPointZ Linear(const WKSPointZ& p0, const WKSPointZ& p1, double s) {
  return {p0.X + (p1.X - p0.X) * s, p0.Y + (p1.Y - p0.Y) * s, p0.Z + (p1.Z - p0.Z) * s};
}

// ---- Host state -------------------------------------------------------------------------

ComPtr<ISceneGraphNode> LayerNode(IHostScene* scene, IUnknown* layer) {
  ComPtr<ISceneGraphNode> node;
  NodesOf(scene)->GetLayerNode(layer, node.put());
  return node;
}

LONG KindOf(ISceneGraphNode* node) {
  // -1 stands for a null node, which lets TransformOf hand over a layer's content without checking
  // it.
  LONG kind = -1;
  if (node) node->GetKind(&kind);
  return kind;
}

// Looks at the node directly below the layer node and inserts nothing, unlike the keyframe's own
// search. An empty result thus shows that no transform has been put there yet.
ComPtr<ITransformNode> TransformOf(IHostScene* scene, IUnknown* layer) {
  ComPtr<ISceneGraphNode> content = ContentOf(LayerNode(scene, layer).get());
  if (KindOf(content.get()) != SceneNodeKindTransform) return {};
  return content.query<ITransformNode>();
}

LONG RefreshCount(IUnknown* node) {
  LONG count = -1;
  ComPtr<IVistaroNode> inspect = com_query<IVistaroNode>(node);
  EXPECT_TRUE(inspect);
  if (inspect) inspect->GetRefreshCount(&count);
  return count;
}

TransformState StateOf(ITransformNode* node) {
  TransformState s{};
  VARIANT_BOOL flag = 0;
  node->GetEnabled(&flag);
  s.enabled = flag != VARIANT_FALSE;
  node->GetChanging(&flag);
  s.changing = flag != VARIANT_FALSE;
  node->GetTranslation(&s.translation.X, &s.translation.Y, &s.translation.Z);
  node->GetScale(&s.scale.X, &s.scale.Y, &s.scale.Z);
  // The host gives rotations as z, y, x, so the targets are listed in reverse to get each angle
  // into its own field.
  node->GetRotation(&s.rotation.Z, &s.rotation.Y, &s.rotation.X);
  node->GetCenter(&s.center.X, &s.center.Y, &s.center.Z);
  return s;
}

Matrix MatrixOf(ITransformNode* node) {
  Matrix m{};
  // Overwrites the zeros, which could pass for real matrix entries if GetMatrix failed.
  m.fill(NAN);
  ComPtr<IVistaroTransform> transform = com_query<IVistaroTransform>(node);
  EXPECT_TRUE(transform);
  if (transform) {
    EXPECT_EQ(transform->GetMatrix(m.data()), S_OK);
  }
  return m;
}

Transparency TransparencyOf(IHostScene* scene, IUnknown* layer) {
  // A reading keeps its starting value when the layer or its node lacks the interface asked for:
  // -1 for the percents, and no filter with alpha 255.
  Transparency t{-1, -1, -1, false, 255, false};
  ComPtr<IHostSceneGraph> sceneGraph = SceneGraphOf(scene);
  sceneGraph->GetLayerTransparency(layer, &t.sceneGraph);
  VARIANT_BOOL dirty = VARIANT_FALSE;
  sceneGraph->GetLayerDirty(layer, &dirty);
  t.dirty = dirty != VARIANT_FALSE;
  if (ComPtr<INodeTransparency> node = LayerNode(scene, layer).query<INodeTransparency>())
    node->GetTransparency(&t.node);
  if (ComPtr<ILayerTransparency> own = com_query<ILayerTransparency>(layer))
    own->GetTransparency(&t.layer);
  if (ComPtr<ILayerDisplayFilter> display = com_query<ILayerDisplayFilter>(layer)) {
    ComPtr<IUnknown> filter;
    display->GetDisplayFilter(filter.put());
    // A filter of another kind counts as none, the same as a null one.
    if (ComPtr<ITransparencyFilter> alpha = com_query<ITransparencyFilter>(filter.get())) {
      t.filter = true;
      alpha->GetAlpha(&t.alpha);
    }
  }
  return t;
}

SceneSettings SettingsOf(IHostScene* scene) {
  SceneSettings s{NAN, NAN, NAN, -1, {NAN, NAN, NAN}};
  ComPtr<IHostSceneGraph> sceneGraph = SceneGraphOf(scene);
  sceneGraph->GetVerticalExaggeration(&s.ve);
  ComPtr<IGeoVector3D> sun = SunOf(scene);
  // Without a sun vector both angles stay NAN.
  if (sun) {
    sun->GetAzimuth(&s.azimuth);
    sun->GetInclination(&s.inclination);
  }
  sceneGraph->GetSunContrast(&s.contrast);
  sceneGraph->GetBackgroundColor(&s.background.r, &s.background.g, &s.background.b);
  return s;
}

ComPtr<IGeoVector3D> SunOf(IHostScene* scene) {
  ComPtr<IGeoVector3D> sun;
  EXPECT_EQ(SceneGraphOf(scene)->GetSunVector(sun.put()), S_OK);
  return sun;
}

ComPtr<IGeoVector3D> MakeVector(double azimuthDegrees, double inclinationDegrees) {
  // Azimuth runs from the y axis toward the x axis and inclination upward from the horizontal: (0,
  // 0) gives (0, 1, 0), (90, 0) gives (1, 0, 0) and an inclination of 90 gives (0, 0, 1). The
  // vector has length 1.
  const double a = azimuthDegrees * std::numbers::pi / 180.0,
               i = inclinationDegrees * std::numbers::pi / 180.0;
  return test_support::MakeVector(std::cos(i) * std::sin(a), std::cos(i) * std::cos(a), std::sin(i));
}

// ---- Fixtures ---------------------------------------------------------------------------

void HostScene::SetUp() {
  // A failing ASSERT here returns from this function alone; a derived SetUp that calls it still
  // carries on.
  ASSERT_TRUE(build);
  a = build.Layer(u"A");
  b = build.Layer(u"B");
  // The group has to exist before layer C, which is created inside it; A and B are built without a
  // group.
  g = build.Group(u"G");
  c = build.Layer(u"C", g.get());
  ASSERT_TRUE(a && b && g && c);
}

}  // namespace layer_scene_test
