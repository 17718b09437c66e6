/*
 * Supplies both sides of a comparison: Host builds a small scene and hands out players that change
 * it, the PoseOf readers copy the resulting state into plain structs, and the formulas compute the
 * values a test expects. The ExpectNear overloads then compare two such structs field by field.
 * Access to the animation objects runs from the scene to its extension, from there to the
 * environment, and on into a player. The checks are non-fatal, so after a failure a helper carries
 * on and may return an empty pointer or a default value.
 */
#include "tracks_support.h"

#include "platform/memstream.h"

#include <cmath>

namespace tracks_test {

ComPtr<IStream> Saved(IUnknown* object) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateMemoryStream(stream.put()), S_OK);
  ComPtr<IPersistStream> persist = com_query<IPersistStream>(object);
  EXPECT_TRUE(persist);
  if (!persist || !stream) return {};
  EXPECT_EQ(persist->Save(stream.get(), TRUE), S_OK);
  // Save leaves the position behind the last byte written, so without this a reader would start at
  // the end of the data.
  stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
  return stream;
}

// ---- The host ----------------------------------------------------------------------------

Host::Host() {
  EXPECT_TRUE(build);
  viewer = build.Viewer(u"Main");
  EXPECT_TRUE(viewer);
  if (viewer) {
    EXPECT_EQ(viewer->GetCamera(camera.put()), S_OK);
  }
  if (camera) {
    // The framed box is larger than the layers' own extent of 100 by 100 by 10.
    EXPECT_EQ(camera->ZoomToExtent(test_support::MakeEnvelope(0, 0, 0, 500, 500, 50).get()), S_OK);
  }
  const BoundingBox extent{0, 0, 0, 100, 100, 10};
  a = build.Layer(u"A", nullptr, &extent);
  b = build.Layer(u"B", nullptr, &extent);
  g = build.Group(u"G");
  // G must exist by now, because C is created with it as parent.
  c = build.Layer(u"C", g.get(), &extent);
  EXPECT_TRUE(a && b && g && c);
}

ComPtr<IAnimationExtension> Host::Extension() const {
  ComPtr<IAnimationExtension> extension;
  EXPECT_EQ(com_query<IHostAnimationSupport>(scene())->GetAnimationExtension(extension.put()),
            S_OK);
  return extension;
}

ComPtr<IKxAnimationEnvironment> Host::Environment() const {
  ComPtr<IKxAnimationEnvironment> environment;
  EXPECT_EQ(Extension()->GetEnvironment(environment.put()), S_OK);
  return environment;
}

ComPtr<IHostAnimationTracks> Host::Tracks() const {
  return com_query<IHostAnimationTracks>(scene());
}

// Each call makes a new player, tied first to the scene's environment and then to the scene as its
// container. The result is empty if the class can't be made.
ComPtr<IKxAnimationPlayer> Host::Player() const {
  ComPtr<IKxAnimationPlayer> player = Make<IKxAnimationPlayer>(CLSID_GenericAnimationPlayer);
  if (!player) return {};
  EXPECT_EQ(player->SetEnvironment(Environment().get()), S_OK);
  EXPECT_EQ(player->SetContainer(scene()), S_OK);
  return player;
}

LONG Host::TrackCount() const {
  ComPtr<IObjectArray> tracks;
  // Stays -1 when no list comes back, which keeps that case apart from an empty list's 0.
  LONG count = -1;
  EXPECT_EQ(Tracks()->GetTracks(tracks.put()), S_OK);
  if (tracks) tracks->GetCount(&count);
  return count;
}

LONG SelectedCount(IKxAnimationEnvironment* environment) {
  ComPtr<IObjectArray> selection;
  EXPECT_EQ(environment->GetTrackSelection(selection.put()), S_OK);
  LONG count = -1;
  if (selection) selection->GetCount(&count);
  return count;
}

// ---- Poses ---------------------------------------------------------------------------------

CameraPose CameraPoseOf(ICamera* camera) {
  // The values fill CameraPose by position. All but the target are doubles, so a swapped pair
  // would still compile; keep the order of the struct's declaration.
  return {test_support::Target(camera),      test_support::Azimuth(camera),
          test_support::Inclination(camera), test_support::Roll(camera),
          test_support::Distance(camera),    test_support::ViewAngle(camera)};
}

LayerPose LayerPoseOf(IHostScene* scene, IUnknown* layer) {
  // Zeroed first, so a layer without a transform node returns zero vectors, its scale included.
  LayerPose pose{};
  VARIANT_BOOL visible = VARIANT_FALSE;
  com_query<IHostLayer>(layer)->GetVisible(&visible);
  pose.visible = visible != VARIANT_FALSE;
  ComPtr<IHostSceneGraph> sceneGraph;
  EXPECT_EQ(scene->GetSceneGraph(sceneGraph.put()), S_OK);
  sceneGraph->GetLayerTransparency(layer, &pose.transparency);
  // The transform is not asked of the layer itself: the scene graph gives the layer's node, the
  // node its content, and the content is queried for ITransformNode.
  ComPtr<ISceneGraphNode> node, content;
  com_query<ISceneGraphNodes>(sceneGraph.get())->GetLayerNode(layer, node.put());
  if (node) node->GetContent(content.put());
  ComPtr<ITransformNode> transform = com_query<ITransformNode>(content.get());
  EXPECT_TRUE(transform) << "the layer has no transform node";
  if (!transform) return pose;
  transform->GetTranslation(&pose.translation.X, &pose.translation.Y, &pose.translation.Z);
  transform->GetScale(&pose.scale.X, &pose.scale.Y, &pose.scale.Z);
  // The angles are passed Z first, unlike the X, Y, Z order of the calls around it.
  transform->GetRotation(&pose.rotation.Z, &pose.rotation.Y, &pose.rotation.X);
  transform->GetCenter(&pose.center.X, &pose.center.Y, &pose.center.Z);
  return pose;
}

ScenePose ScenePoseOf(IHostScene* scene) {
  ScenePose pose{};
  ComPtr<IHostSceneGraph> sceneGraph;
  EXPECT_EQ(scene->GetSceneGraph(sceneGraph.put()), S_OK);
  sceneGraph->GetVerticalExaggeration(&pose.ve);
  ComPtr<IGeoVector3D> sun;
  EXPECT_EQ(sceneGraph->GetSunVector(sun.put()), S_OK);
  if (sun) {
    sun->GetAzimuth(&pose.sunAzimuth);
    sun->GetInclination(&pose.sunInclination);
  }
  // The vector's angles are in radians and ScenePose holds degrees: pi / 2 becomes 90.
  pose.sunAzimuth *= 180 / kPi;
  pose.sunInclination *= 180 / kPi;
  sceneGraph->GetSunContrast(&pose.contrast);
  sceneGraph->GetBackgroundColor(&pose.red, &pose.green, &pose.blue);
  return pose;
}

void ExpectNear(const CameraPose& e, const CameraPose& a, double tolerance) {
  test_support::ExpectNear(e.target, a.target, tolerance);
  // Azimuth and roll are compared around the circle, so 359.9 and 0.1 differ by 0.2 and not by
  // 359.8. Inclination is compared as a plain number.
  EXPECT_NEAR(AngleDifference(a.azimuth, e.azimuth), 0, tolerance) << "azimuth";
  EXPECT_NEAR(a.inclination, e.inclination, tolerance) << "inclination";
  EXPECT_NEAR(AngleDifference(a.roll, e.roll), 0, tolerance) << "roll";
  EXPECT_NEAR(a.distance, e.distance, tolerance) << "distance";
  EXPECT_NEAR(a.viewAngle, e.viewAngle, tolerance) << "view angle";
}

void ExpectNear(const LayerPose& e, const LayerPose& a, double tolerance) {
  EXPECT_EQ(a.visible, e.visible) << "visible";
  EXPECT_EQ(a.transparency, e.transparency) << "transparency";
  test_support::ExpectNear(e.translation, a.translation, tolerance);
  test_support::ExpectNear(e.scale, a.scale, tolerance);
  test_support::ExpectNear(e.rotation, a.rotation, tolerance);
  test_support::ExpectNear(e.center, a.center, tolerance);
}

void ExpectNear(const ScenePose& e, const ScenePose& a, double tolerance) {
  EXPECT_NEAR(a.ve, e.ve, tolerance) << "vertical exaggeration";
  EXPECT_NEAR(AngleDifference(a.sunAzimuth, e.sunAzimuth), 0, tolerance) << "sun azimuth";
  EXPECT_NEAR(a.sunInclination, e.sunInclination, tolerance) << "sun inclination";
  EXPECT_EQ(a.contrast, e.contrast) << "contrast";
  // The colour channels are floats with a fixed tolerance; the caller's does not apply to them.
  EXPECT_NEAR(a.red, e.red, 1e-6) << "red";
  EXPECT_NEAR(a.green, e.green, 1e-6) << "green";
  EXPECT_NEAR(a.blue, e.blue, 1e-6) << "blue";
}

// ---- Formulas ------------------------------------------------------------------------------

double Ease(double a0, double a1, double s) {
  // This is a cubic Bezier in one dimension with inner control values 0.3 and 0.7, hence the
  // factors 3 * 0.3 and 3 * 0.7. From 0 to 100 it gives about 24.06 at s = 0.25, where Lerp gives
  // 25, and both give 50 at s = 0.5.
  const double u = 1 - s;
  return a0 + (a1 - a0) * (0.9 * s * u * u + 2.1 * s * s * u + s * s * s);
}

double Lerp(double a0, double a1, double s) { return a0 + (a1 - a0) * s; }

void ShortWay(double& a0, double& a1) {
  // The conditional yields a reference, so the caller's own variable changes: 350 and 10 become
  // -10 and 10. Exactly 180 apart stays as it is.
  if (std::fabs(a1 - a0) > 180) (a0 > a1 ? a0 : a1) -= 360;
}

namespace {
// Projects the segment on the neighbours' direction and takes 0.3 of it: direction (100, 100, 0)
// with along (100, 0, 0) gives (15, 15, 0). When the two points nearly coincide there is no
// direction to divide by, and the segment itself is used.
WKSPointZ Handle(WKSPointZ direction, WKSPointZ along) {
  const double d2 = Dot(direction, direction);
  return d2 < 1e-7 ? 0.3 * along : (0.3 * Dot(direction, along) / d2) * direction;
}
}  // namespace

WKSPointZ Bezier(const WKSPointZ& prev, const WKSPointZ& p0, const WKSPointZ& p1,
                 const WKSPointZ& next, bool noPrevious, bool noNext, double s) {
  const WKSPointZ h1 = noPrevious ? 0.3 * (p1 - p0) : Handle(p1 - prev, p1 - p0);
  // This handle points backwards from p1, so both differences are reversed. With both neighbours
  // missing, each axis follows the same curve as Ease.
  const WKSPointZ h2 = noNext ? 0.3 * (p0 - p1) : Handle(p0 - next, p0 - p1);
  const WKSPointZ c1 = p0 + h1, c2 = p1 + h2;
  const double u = 1 - s;
  auto axis = [&](double WKSPointZ::*m) {
    return u * u * u * (p0.*m) + 3 * u * u * s * (c1.*m) + 3 * u * s * s * (c2.*m) +
           s * s * s * (p1.*m);
  };
  return {axis(&WKSPointZ::X), axis(&WKSPointZ::Y), axis(&WKSPointZ::Z)};
}

double AngleDifference(double a, double b) {
  // fmod keeps the sign and stays within 360 either way, so one correction is enough: 350 - 10
  // gives 340, then -20. A result of -180 becomes 180.
  double d = std::fmod(a - b, 360.0);
  if (d <= -180) d += 360;
  if (d > 180) d -= 360;
  return d;
}

}  // namespace tracks_test
