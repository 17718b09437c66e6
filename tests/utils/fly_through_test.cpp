// A camera flies along a path over the terrain: the track built from the path is played
// through the environment's player, and at the checked vertices the camera shows the
// heading, pitch, roll and target computed here from the path on its own.
#include "utils_support.h"

#include "support/scratch_dir.h"
#include "vistaro/draw.h"

#include <GL/gl.h>

#include <cmath>
#include <fstream>

namespace utils_test {
namespace {

const std::vector<WKSPointZ> kPolyline = {{50, 50, 160},   {150, 80, 170},  {250, 160, 190},
                                          {320, 280, 180}, {380, 400, 200}, {480, 470, 210},
                                          {600, 520, 205}};

class FlyThrough : public test_support::RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    ComPtr<IHostSceneGraph> graph;
    ASSERT_EQ(host.scene()->GetSceneGraph(graph.put()), S_OK);
    ASSERT_EQ(graph->SetVerticalExaggeration(kExaggeration), S_OK);
    utils = Utils();
    ASSERT_TRUE(utils);
  }
  // Builds the track and returns it; the path then holds the heights the builder used.
  ComPtr<IKxAnimationTrack> Build(ITrackFromPathOptions* options) {
    EXPECT_EQ(utils->CreateTrackFromPath(options), S_OK);
    const std::vector<ComPtr<IKxAnimationTrack>> tracks = host.Tracks();
    EXPECT_FALSE(tracks.empty());
    return tracks.empty() ? nullptr : tracks.back();
  }
  // Plays the track at each checked vertex's time stamp: the camera shows its pose.
  void ExpectPlayedPoses(const std::vector<Pose>& poses, std::initializer_list<std::size_t> checked) {
    ComPtr<IKxAnimationPlayer> player = host.Player();
    ASSERT_TRUE(player);
    for (std::size_t k : checked) {
      SCOPED_TRACE("vertex " + std::to_string(k));
      ASSERT_EQ(player->EvaluateAt(poses[k].time), S_OK);
      ExpectCameraShows(host.camera.get(), poses[k], kExaggeration, 1e-6);
    }
  }

  static constexpr double kExaggeration = 2;
  Host host;
  ComPtr<IKxAnimationUtilsImplPriv> utils;
};

TEST_F(FlyThrough, PolylinePlaysThroughThePathsPoses) {
  ComPtr<IGeoPointCollection> path = MakePolyline(kPolyline);
  ComPtr<ITrackFromPathOptions> options = host.Options(path.get(), CLSID_AnimationTypeCamera);
  ASSERT_EQ(options->SetVerticalOffset(20), S_OK);
  ASSERT_EQ(options->SetTrackName(BString(u"Flight").get()), S_OK);
  const Orientation orientation{.lookAhead = 0.6, .roll = 4};
  SetOrientation(options.get(), orientation);
  const LONG redraws = vistaro::RedrawCount(host.viewer.get());
  ComPtr<IKxAnimationTrack> track = Build(options.get());
  ASSERT_TRUE(track);

  // The offset is written back into the path; the exaggeration is not.
  const std::vector<WKSPointZ> flown = Vertices(path.get());
  ASSERT_EQ(flown.size(), kPolyline.size());
  for (std::size_t i = 0; i < flown.size(); ++i)
    test_support::ExpectNear(kPolyline[i] + WKSPointZ{0, 0, 20}, flown[i], 0, "vertex");

  const std::vector<Pose> poses = ExpectedFlyThrough(flown, orientation);
  EXPECT_EQ(NameOf(track.get()), "Flight");
  EXPECT_TRUE(Enabled(track.get()));
  VARIANT_BOOL usesDefault = VARIANT_FALSE;
  ASSERT_EQ(track->GetUsesDefaultCamera(&usesDefault), S_OK);
  EXPECT_EQ(usesDefault, VARIANT_TRUE);
  const std::vector<ComPtr<IKeyframe>> keyframes = KeyframesOf(track.get());
  ASSERT_EQ(keyframes.size(), kPolyline.size());
  for (std::size_t i = 0; i < keyframes.size(); ++i) {
    EXPECT_EQ(NameOf(keyframes[i].get()), "Keyframe " + std::to_string(i));
    EXPECT_NEAR(TimeOf(keyframes[i].get()), poses[i].time, 1e-12);
  }
  // Travel is 3D and the reach planar: the path climbs, so the last time stamp passes 1.
  EXPECT_GT(poses.back().time, 1.0);

  ExpectPlayedPoses(poses, {0, 1, 3, 5, 6});
  EXPECT_GT(vistaro::RedrawCount(host.viewer.get()), redraws);  // the views were refreshed
}

TEST_F(FlyThrough, TheEnvironmentPlaysTheNewTrackAlone) {
  ComPtr<IGeoPointCollection> path = MakePolyline(kPolyline);
  ComPtr<IKxAnimationTrack> track =
      Build(host.Options(path.get(), CLSID_AnimationTypeCamera).get());
  ASSERT_TRUE(track);
  ComPtr<IKxAnimationEnvironment> environment = host.Environment();
  ComPtr<IObjectArray> selection;
  ASSERT_EQ(environment->GetTrackSelection(selection.put()), S_OK);
  LONG count = 0;
  ASSERT_EQ(selection->GetCount(&count), S_OK);
  ASSERT_EQ(count, 1);
  ComPtr<IUnknown> selected;
  ASSERT_EQ(selection->GetItem(0, selected.put()), S_OK);
  EXPECT_TRUE(com_same_object(selected.get(), track.get()));
  LONG option = -1;
  ASSERT_EQ(environment->GetSelectionOption(&option), S_OK);
  EXPECT_EQ(option, 0);
  ComPtr<IKxAnimationType> type;
  ASSERT_EQ(environment->GetAnimationType(type.put()), S_OK);
  LONG code = -1;
  ASSERT_EQ(type->GetTypeCode(&code), S_OK);
  EXPECT_EQ(code, AnimationTypeCodeCamera);

  // Played to its end in frames, the camera rests at the last vertex's pose.
  const std::vector<Pose> poses = ExpectedFlyThrough(Vertices(path.get()), {});
  ASSERT_EQ(environment->SetIntervalSetting(0, poses.back().time), S_OK);
  ASSERT_EQ(environment->SetDoubleSetting(2), S_OK);
  ComPtr<IKxAnimationPlayer> player = host.Player();
  EXPECT_EQ(player->PlayFrame(60, 30, nullptr), S_FALSE);
  ExpectCameraShows(host.camera.get(), poses.back(), kExaggeration, 1e-6);
}

// The camera looks over the terrain: below the view's centre the picture shows ground, not
// the background.
TEST_F(FlyThrough, TheViewerShowsTheTerrainAhead) {
  ComPtr<IGeoPointCollection> path = MakePolyline(kPolyline);
  ComPtr<ITrackFromPathOptions> options = host.Options(path.get(), CLSID_AnimationTypeCamera);
  SetOrientation(options.get(), {.inclinationMode = 1, .inclination = -30});
  ASSERT_TRUE(Build(options.get()));
  ComPtr<IKxAnimationPlayer> player = host.Player();
  ASSERT_EQ(player->EvaluateAt(0), S_OK);
  ASSERT_EQ(vistaro::DrawViewer(host.viewer.get(), 64, 48), S_OK);
  std::uint8_t pixel[3] = {1, 2, 3};
  glReadPixels(32, 6, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
  EXPECT_FALSE(pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0) << "background below the centre";
}

// A GPX track read by the host (OGR) in a local reference of metres: the camera banks into
// the turns and looks half as far ahead.
TEST_F(FlyThrough, GpxTrackPlaysThroughThePathsPoses) {
  test_support::ScratchDir dir("utils-gpx");
  ASSERT_TRUE(dir.ok());
  const std::string file = (dir.path() / "ridge.gpx").string();
  std::ofstream(file) << R"(<?xml version="1.0"?>
    <gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>
      <trkpt lat="46.0005" lon="8.0007"><ele>180</ele></trkpt>
      <trkpt lat="46.0012" lon="8.0020"><ele>185</ele></trkpt>
      <trkpt lat="46.0025" lon="8.0028"><ele>200</ele></trkpt>
      <trkpt lat="46.0038" lon="8.0025"><ele>210</ele></trkpt>
      <trkpt lat="46.0046" lon="8.0042"><ele>205</ele></trkpt>
      <trkpt lat="46.0050" lon="8.0070"><ele>220</ele></trkpt>
    </trkseg></trk></gpx>)";
  ASSERT_EQ(vistaro::SetSceneSpatialReference(
                host.scene(), "+proj=tmerc +lat_0=46 +lon_0=8 +k=1 +x_0=0 +y_0=0 +ellps=WGS84 +units=m"),
            S_OK);
  ComPtr<IGeoPointCollection> path;
  ASSERT_EQ(vistaro::ReadVectorPath(host.scene(), file.c_str(), path.put()), S_OK);
  const std::vector<WKSPointZ> read = Vertices(path.get());
  ASSERT_EQ(read.size(), 6u);
  // 0.0007 degrees east at 46 N is about 54 m, 0.0005 north about 56 m.
  EXPECT_NEAR(read[0].X, 54.1, 1);
  EXPECT_NEAR(read[0].Y, 55.6, 1);
  EXPECT_EQ(read[0].Z, 180);

  ComPtr<ITrackFromPathOptions> options = host.Options(path.get(), CLSID_AnimationTypeCamera);
  const Orientation orientation{.lookAhead = 0.5, .rollMode = 2, .roll = 2, .rollFactor = 0.5};
  SetOrientation(options.get(), orientation);
  ASSERT_TRUE(Build(options.get()));
  const std::vector<Pose> poses = ExpectedFlyThrough(Vertices(path.get()), orientation);
  EXPECT_EQ(poses[0].roll, 2);  // no turn before the first vertex
  double banked = 0;
  for (const Pose& pose : poses) banked = std::max(banked, std::fabs(pose.roll - 2));
  EXPECT_GT(banked, 5) << "the path turns";
  ExpectPlayedPoses(poses, {0, 1, 2, 3, 4, 5});
}

// ---- The geometry's own cases ------------------------------------------------------------

// The keyframe's view as stored: target, azimuth (compass, of the observer seen from the
// target), inclination, roll (heights without exaggeration, which is 1 here).
struct StoredView {
  WKSPointZ target;
  double azimuth, inclination, roll;
};
StoredView ViewOf(IKeyframe* keyframe) {
  StoredView view{};
  ComPtr<IGeoPoint> target;
  EXPECT_EQ(keyframe->GetPointValue(1, target.put()), S_OK);
  view.target = test_support::Coords(target.get());
  EXPECT_EQ(keyframe->GetDoubleValue(2, &view.azimuth), S_OK);
  EXPECT_EQ(keyframe->GetDoubleValue(3, &view.inclination), S_OK);
  EXPECT_EQ(keyframe->GetDoubleValue(4, &view.roll), S_OK);
  return view;
}

class PathCases : public test_support::RegistryTest {
 protected:
  std::vector<ComPtr<IKeyframe>> Build(const std::vector<WKSPointZ>& vertices,
                                       const Orientation& orientation = {}) {
    ComPtr<IGeoPointCollection> path = MakePolyline(vertices);
    ComPtr<ITrackFromPathOptions> options = host.Options(path.get(), CLSID_AnimationTypeCamera);
    SetOrientation(options.get(), orientation);
    EXPECT_EQ(Utils()->CreateTrackFromPath(options.get()), S_OK);
    const std::vector<ComPtr<IKxAnimationTrack>> tracks = host.Tracks();
    if (tracks.empty()) return {};
    return KeyframesOf(tracks.back().get());
  }

  Host host;
};

TEST_F(PathCases, StraightPathLooksAQuarterOfItsLengthAhead) {
  const std::vector<ComPtr<IKeyframe>> keyframes = Build({{0, 0, 100}, {400, 0, 100}});
  ASSERT_EQ(keyframes.size(), 2u);
  EXPECT_EQ(NameOf(keyframes[0].get()), "Keyframe 0");
  EXPECT_EQ(NameOf(keyframes[1].get()), "Keyframe 1");
  EXPECT_EQ(TimeOf(keyframes[0].get()), 0);
  EXPECT_EQ(TimeOf(keyframes[1].get()), 1);
  test_support::ExpectNear({100, 0, 100}, ViewOf(keyframes[0].get()).target, 1e-9);
  // At the end the look-ahead runs past the last vertex along the last segment.
  test_support::ExpectNear({500, 0, 100}, ViewOf(keyframes[1].get()).target, 1e-9);
  EXPECT_NEAR(ViewOf(keyframes[1].get()).azimuth, 270, 1e-9);  // looking east: seen from the west
}

TEST_F(PathCases, SouthEastHeadingIsMinus45Degrees) {
  const std::vector<ComPtr<IKeyframe>> keyframes = Build({{0, 0, 50}, {100, -100, 50}});
  ASSERT_EQ(keyframes.size(), 2u);
  // Heading -45 degrees: the observer is seen from the target towards the north-west.
  EXPECT_NEAR(ViewOf(keyframes[0].get()).azimuth, 315, 1e-9);
}

// A vertical path has no planar length: its reach is its 3D length, the heading 0 and the
// pitch held just short of straight up; every value is a number.
TEST_F(PathCases, VerticalPathMeasuresItsRiseAndLooksNearlyUp) {
  const std::vector<ComPtr<IKeyframe>> keyframes = Build({{10, 10, 0}, {10, 10, 100}});
  ASSERT_EQ(keyframes.size(), 2u);
  EXPECT_EQ(TimeOf(keyframes[0].get()), 0);
  EXPECT_EQ(TimeOf(keyframes[1].get()), 1);
  const double pitch = kPi / 2 - 0.001;
  const StoredView view = ViewOf(keyframes[0].get());
  test_support::ExpectNear({10 + std::cos(pitch) * 25, 10, std::sin(pitch) * 25}, view.target, 1e-9);
  EXPECT_NEAR(view.inclination, -pitch * 180 / kPi, 1e-9);
  for (const ComPtr<IKeyframe>& k : keyframes) {
    const StoredView v = ViewOf(k.get());
    EXPECT_TRUE(std::isfinite(v.azimuth) && std::isfinite(v.inclination) && std::isfinite(v.roll));
  }
}

// Repeated vertices add no travel and leave no direction of their own: the heading keeps
// the last one the path had (not 0), and no value is NaN.
TEST_F(PathCases, RepeatedVerticesKeepTheLastHeading) {
  const std::vector<WKSPointZ> path = {{0, 0, 50},    {100, 0, 50},   {100, 0, 50},
                                       {200, 100, 50}, {200, 100, 50}, {200, 100, 50}};
  const Orientation banking{.rollMode = 2, .rollFactor = 1};
  const std::vector<ComPtr<IKeyframe>> keyframes = Build(path, banking);
  ASSERT_EQ(keyframes.size(), path.size());
  const std::vector<Pose> poses = ExpectedFlyThrough(path, banking);
  for (std::size_t i = 0; i < keyframes.size(); ++i) {
    SCOPED_TRACE(i);
    const StoredView v = ViewOf(keyframes[i].get());
    EXPECT_NEAR(TimeOf(keyframes[i].get()), poses[i].time, 1e-12);
    test_support::ExpectNear(poses[i].target, v.target, 1e-9);
    EXPECT_NEAR(v.roll, poses[i].roll, 1e-9);
    EXPECT_TRUE(std::isfinite(v.azimuth) && std::isfinite(v.inclination));
  }
  EXPECT_EQ(TimeOf(keyframes[1].get()), TimeOf(keyframes[2].get()));
  // The last vertices look on along the last segment (north-east), and do not bank.
  EXPECT_NEAR(ViewOf(keyframes[5].get()).azimuth, 225, 1e-6);
  EXPECT_NEAR(ViewOf(keyframes[5].get()).roll, 0, 1e-9);
}

struct OrientationCase {
  const char* label;
  Orientation orientation;
};
void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.label; }

class Orientations : public PathCases, public ::testing::WithParamInterface<OrientationCase> {};

// Every orientation mode places each keyframe's target where the path and the options say.
TEST_P(Orientations, PlaceEveryTarget) {
  const Orientation& o = GetParam().orientation;
  const std::vector<WKSPointZ> path = {{0, 0, 50}, {100, 30, 60}, {180, 120, 40}, {200, 260, 70}};
  const std::vector<ComPtr<IKeyframe>> keyframes = Build(path, o);
  ASSERT_EQ(keyframes.size(), path.size());
  const std::vector<Pose> poses = ExpectedFlyThrough(path, o);
  for (std::size_t i = 0; i < path.size(); ++i) {
    SCOPED_TRACE(i);
    const StoredView v = ViewOf(keyframes[i].get());
    test_support::ExpectNear(poses[i].target, v.target, 1e-9);
    EXPECT_NEAR(v.roll, poses[i].roll, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Orientations,
    ::testing::Values(
        OrientationCase{"along_the_path", {}},
        OrientationCase{"absolute", {.azimuthMode = 1, .inclinationMode = 1, .azimuth = 30,
                                     .inclination = -10, .roll = 3}},
        OrientationCase{"relative_with_offsets",
                        {.azimuth = 15, .inclination = -5}},
        // Neither 1 nor 2: the first vertex's own direction, held to the end.
        OrientationCase{"held_from_the_first_vertex", {.azimuthMode = 0, .inclinationMode = 7}},
        OrientationCase{"pitch_clamped", {.inclinationMode = 1, .inclination = 95}},
        OrientationCase{"banking", {.rollMode = 2, .roll = 1, .rollFactor = 0.75}},
        OrientationCase{"short_look_ahead", {.lookAhead = -3}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PathCases, HeldOrientationKeepsTheFirstVertexsHeading) {
  const std::vector<WKSPointZ> path = {{0, 0, 50}, {100, 0, 50}, {100, 100, 50}, {0, 100, 50}};
  const std::vector<ComPtr<IKeyframe>> keyframes =
      Build(path, {.lookAhead = 0.01, .azimuthMode = 3, .inclinationMode = 3});
  ASSERT_EQ(keyframes.size(), 4u);
  for (const ComPtr<IKeyframe>& k : keyframes) EXPECT_NEAR(ViewOf(k.get()).azimuth, 270, 1e-6);
}

// ---- Path modes in which only the observer or only the target moves ----------------------

class FollowModes : public FlyThrough, public ::testing::WithParamInterface<LONG> {};

TEST_P(FollowModes, MoveOnlyTheirEndOfTheView) {
  const LONG mode = GetParam();
  const WKSPointZ fixedObserver{-100, -100, 400}, fixedTarget{320, 320, 0};
  ASSERT_EQ(host.camera->SetObserver(test_support::MakePoint(fixedObserver).get()), S_OK);
  ASSERT_EQ(host.camera->SetTarget(test_support::MakePoint(fixedTarget).get()), S_OK);
  const std::vector<WKSPointZ> path = {{100, 100, 150}, {300, 150, 160}, {500, 400, 170}};
  ComPtr<IGeoPointCollection> polyline = MakePolyline(path);
  ComPtr<ITrackFromPathOptions> options = host.Options(polyline.get(), CLSID_AnimationTypeCamera);
  ASSERT_EQ(options->SetPathMode(mode), S_OK);
  ComPtr<IKxAnimationTrack> track = Build(options.get());
  ASSERT_TRUE(track);
  const std::vector<ComPtr<IKeyframe>> keyframes = KeyframesOf(track.get());
  ASSERT_EQ(keyframes.size(), path.size());
  ComPtr<IKxAnimationPlayer> player = host.Player();
  for (std::size_t i = 0; i < path.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(player->EvaluateAt(TimeOf(keyframes[i].get())), S_OK);
    // The path's vertex at the scene's exaggeration, as the fly-through places it.
    const WKSPointZ onPath{path[i].X, path[i].Y, path[i].Z * kExaggeration};
    if (mode == PathTrackObserverFollows) {
      test_support::ExpectNear(onPath, test_support::Observer(host.camera.get()), 1e-6);
      test_support::ExpectNear(fixedTarget, test_support::Target(host.camera.get()), 1e-6);
    } else {
      test_support::ExpectNear(onPath, test_support::Target(host.camera.get()), 1e-6);
      test_support::ExpectNear(fixedObserver, test_support::Observer(host.camera.get()), 1e-6);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Path, FollowModes,
                         ::testing::Values(PathTrackObserverFollows, PathTrackTargetFollows, 5),
                         [](const auto& info) { return "mode" + std::to_string(info.param); });

}  // namespace
}  // namespace utils_test
