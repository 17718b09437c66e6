// A layer moved along a path: its track animates translation and rotation only, each
// keyframe carrying the offset from the layer's extent centre to the vertex and the path's
// roll, pitch and heading; played to its end, the layer stands at the path's end facing
// along the last segment.
#include "utils_support.h"

#include <cmath>

namespace utils_test {
namespace {

class LayerAlongPath : public test_support::RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    ASSERT_EQ(vistaro::AddBoxLayer(host.scene(), nullptr, u"car", {-5, -5, 0, 5, 5, 4},
                                   {255, 0, 0}, car.put()),
              S_OK);
  }
  // Runs the whole build for the car and returns the last track of the host, or null if there is
  // none. A failed build is recorded but does not stop the helper, so callers check the result
  // before using it.
  ComPtr<IKxAnimationTrack> Build(const std::vector<WKSPointZ>& vertices, const Orientation& o) {
    ComPtr<IGeoPointCollection> path = MakePolyline(vertices);
    ComPtr<ITrackFromPathOptions> options = host.Options(path.get(), CLSID_AnimationTypeLayer);
    options->SetLayer(car.get());
    SetOrientation(options.get(), o);
    EXPECT_EQ(Utils()->CreateTrackFromPath(options.get()), S_OK);
    const std::vector<ComPtr<IKxAnimationTrack>> tracks = host.Tracks();
    return tracks.empty() ? nullptr : tracks.back();
  }
  // Goes from the scene graph to the layer's node and from there to the node's content, which
  // holds the transform that playing the track changes.
  ComPtr<ITransformNode> TransformOf() const {
    ComPtr<IHostSceneGraph> graph;
    host.scene()->GetSceneGraph(graph.put());
    ComPtr<ISceneGraphNode> node, content;
    com_query<ISceneGraphNodes>(graph.get())->GetLayerNode(car.get(), node.put());
    if (node) node->GetContent(content.put());
    return com_query<ITransformNode>(content.get());
  }

  // Centre of the car's box: x and y run from -5 to 5 and z from 0 to 4. It has to follow the box
  // given in SetUp, as the expected offsets are measured from it.
  const WKSPointZ centre{0, 0, 2};
  Host host;
  ComPtr<IHostLayer> car;
};

// Reads one point-valued property of a keyframe; the index is the one listed among the track's
// active properties, 2 for translation and 4 for rotation.
WKSPointZ PointValue(IKeyframe* keyframe, LONG index) {
  ComPtr<IGeoPoint> point;
  EXPECT_EQ(keyframe->GetPointValue(index, point.put()), S_OK);
  return test_support::Coords(point.get());
}

TEST_F(LayerAlongPath, KeyframesCarryOffsetsAndTheRotationOfThePath) {
  // A leg of 100 to the east, then one of 150 to the north that climbs 20, so heading, pitch and
  // roll all have something to show.
  const std::vector<WKSPointZ> path = {{100, 100, 10}, {200, 100, 10}, {200, 250, 30}};
  const Orientation o{.rollMode = 2, .roll = 0, .rollFactor = 0.5};
  ComPtr<IKxAnimationTrack> track = Build(path, o);
  ASSERT_TRUE(track);
  ComPtr<ILongArray> active;
  ASSERT_EQ(com_query<IKxAnimationTrackKeyframes>(track.get())->GetActiveProperties(active.put()),
            S_OK);
  LONG count = 0, first = -1, second = -1;
  active->GetCount(&count);
  ASSERT_EQ(count, 2);
  active->GetElement(0, &first);
  active->GetElement(1, &second);
  EXPECT_EQ(first, 2);   // translation
  EXPECT_EQ(second, 4);  // rotation
  VARIANT_BOOL attached = VARIANT_FALSE;
  ASSERT_EQ(track->IsObjectAttached(car.get(), &attached), S_OK);
  EXPECT_EQ(attached, VARIANT_TRUE);

  const std::vector<Pose> poses = ExpectedFlyThrough(path, o);
  const std::vector<ComPtr<IKeyframe>> keyframes = KeyframesOf(track.get());
  ASSERT_EQ(keyframes.size(), path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(NameOf(keyframes[i].get()), "Keyframe " + std::to_string(i));
    EXPECT_NEAR(TimeOf(keyframes[i].get()), poses[i].time, 1e-12);
    // The layer is moved by an offset and not to a position: for the first vertex (100, 100, 10)
    // minus the centre (0, 0, 2) gives (100, 100, 8).
    test_support::ExpectNear(path[i] - centre, PointValue(keyframes[i].get(), 2), 1e-9);
    // Rotation is held in degrees as roll, pitch, heading in X, Y, Z. The expected pitch and
    // heading are in radians and are converted here, pitch with its sign turned; the roll is
    // already in degrees.
    test_support::ExpectNear(
        {poses[i].roll, -poses[i].pitch * 180 / kPi, poses[i].heading * 180 / kPi},
        PointValue(keyframes[i].get(), 4), 1e-9);
  }
}

TEST_F(LayerAlongPath, EndsAtThePathsEndFacingAlongTheLastSegment) {
  const std::vector<WKSPointZ> path = {{100, 100, 10}, {200, 100, 10}, {200, 250, 10}};
  ComPtr<IKxAnimationTrack> track = Build(path, {});
  ASSERT_TRUE(track);
  ComPtr<IKxAnimationEnvironment> environment = host.Environment();
  ASSERT_EQ(environment->SetIntervalSetting(0, 1), S_OK);
  ASSERT_EQ(environment->SetDoubleSetting(1), S_OK);
  ComPtr<IKxAnimationPlayer> player = host.Player();
  // Frame 30 at 30 frames a second is the end of the one-second animation, which the player
  // reports with S_FALSE and not S_OK.
  ASSERT_EQ(player->PlayFrame(30, 30, nullptr), S_FALSE);  // one second: the end
  ComPtr<ITransformNode> transform = TransformOf();
  ASSERT_TRUE(transform);
  WKSPointZ translation, rotation;
  ASSERT_EQ(transform->GetTranslation(&translation.X, &translation.Y, &translation.Z), S_OK);
  // The arguments are passed as Z, Y, X, so that heading lands in Z, pitch in Y and roll in X, as
  // in the keyframes.
  ASSERT_EQ(transform->GetRotation(&rotation.Z, &rotation.Y, &rotation.X), S_OK);
  test_support::ExpectNear(path.back(), centre + translation, 1e-9, "the layer's centre");
  // The last segment runs from (200, 100) to (200, 250), straight along +y. Heading is counted
  // from east towards north, so that is 90 degrees.
  EXPECT_NEAR(rotation.Z, 90, 1e-9) << "heading north";
  EXPECT_NEAR(rotation.Y, 0, 1e-9);
  EXPECT_NEAR(rotation.X, 0, 1e-9);
  // At the corner (100 of 250 along the path) it has travelled the first segment.
  ASSERT_EQ(player->EvaluateAt(100.0 / 250.0), S_OK);
  // The node fetched before is read again: evaluating at 0.4 moves the same transform, now to
  // (200, 100, 8), which puts the centre on the corner.
  ASSERT_EQ(transform->GetTranslation(&translation.X, &translation.Y, &translation.Z), S_OK);
  test_support::ExpectNear(path[1], centre + translation, 1e-9, "at the corner");
}

}  // namespace
}  // namespace utils_test
