/*
 * Sets up the scene the animation utility tests run in, reads tracks and keyframes back as plain
 * values, and computes the fly-through poses the library is held to. Host builds the scene once in
 * its constructor, and its other methods draw on that scene. For a fly-through the same
 * Orientation goes into the options through SetOrientation and into ExpectedFlyThrough, whose
 * poses ExpectCameraShows then compares with a camera. Most checks record a failure and carry on,
 * so a helper may return an empty pointer.
 */
#include "utils_support.h"

#include <algorithm>
#include <cmath>

namespace utils_test {

ComPtr<IKxAnimationUtilsImplPriv> Utils() {
  ComPtr<IKxAnimationUtilsImplPriv> utils;
  EXPECT_EQ(ObCreate(CLSID_SceneAnimationUtils, utils), S_OK);
  return utils;
}

// ---- The host ----------------------------------------------------------------------------

Host::Host() {
  EXPECT_TRUE(build);
  vistaro::ProceduralTerrain grid;
  // 65 posts have 64 gaps of 10 between them, which gives the 640 of kTerrainSize; change them
  // together.
  grid.columns = grid.rows = 65;
  grid.cellSize = 10;
  grid.height = kTerrainHeight;
  // A fixed seed keeps the heights the same from run to run.
  grid.seed = 7;
  EXPECT_EQ(vistaro::AddProceduralTerrainLayer(scene(), nullptr, u"terrain", grid, {},
                                               terrain.put()),
            S_OK);
  viewer = build.Viewer(u"Main");
  EXPECT_TRUE(viewer);
  // ASSERT macros return from the function, which a constructor does not permit, so plain
  // conditions guard the steps that need the previous result.
  if (viewer) {
    EXPECT_EQ(viewer->GetCamera(camera.put()), S_OK);
  }
  if (camera) {
    EXPECT_EQ(camera->ZoomToExtent(
                  test_support::MakeEnvelope(0, 0, 0, kTerrainSize, kTerrainSize, kTerrainHeight).get()),
              S_OK);
  }
}

ComPtr<IKxAnimationEnvironment> Host::Environment() const {
  ComPtr<IAnimationExtension> extension;
  EXPECT_EQ(com_query<IHostAnimationSupport>(scene())->GetAnimationExtension(extension.put()), S_OK);
  ComPtr<IKxAnimationEnvironment> environment;
  if (extension) {
    EXPECT_EQ(extension->GetEnvironment(environment.put()), S_OK);
  }
  return environment;
}

ComPtr<IKxAnimationPlayer> Host::Player() const {
  ComPtr<IKxAnimationPlayer> player = ObCreate<IKxAnimationPlayer>(CLSID_GenericAnimationPlayer);
  EXPECT_TRUE(player);
  if (!player) return {};
  EXPECT_EQ(player->SetEnvironment(Environment().get()), S_OK);
  EXPECT_EQ(player->SetContainer(scene()), S_OK);
  return player;
}

std::vector<ComPtr<IKxAnimationTrack>> Host::Tracks() const {
  std::vector<ComPtr<IKxAnimationTrack>> tracks;
  ComPtr<IObjectArray> list;
  EXPECT_EQ(com_query<IHostAnimationTracks>(scene())->GetTracks(list.put()), S_OK);
  LONG count = 0;
  if (list) list->GetCount(&count);
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IUnknown> item;
    list->GetItem(i, item.put());
    tracks.push_back(com_query<IKxAnimationTrack>(item.get()));
  }
  return tracks;
}

ComPtr<ITrackFromPathOptions> Host::Options(IUnknown* path, REFCLSID typeClass) const {
  ComPtr<ITrackFromPathOptions> options;
  EXPECT_EQ(vistaro::CreateTrackFromPathOptions(options.put()), S_OK);
  if (!options) return {};
  options->SetScene(scene());
  options->SetAnimationEnvironment(Environment().get());
  options->SetAnimationType(ObCreate<IKxAnimationType>(typeClass).get());
  options->SetPath(path);
  return options;
}

// ---- Keyframes ---------------------------------------------------------------------------

std::vector<ComPtr<IKeyframe>> KeyframesOf(IKxAnimationTrack* track) {
  std::vector<ComPtr<IKeyframe>> keyframes;
  ComPtr<IKxAnimationTrackKeyframes> store = com_query<IKxAnimationTrackKeyframes>(track);
  EXPECT_TRUE(store);
  LONG count = 0;
  if (store) {
    // The number this call yields is taken as the keyframe count, with indices running from 0 to
    // count - 1.
    EXPECT_EQ(store->KeyframesOperation05(&count), S_OK);
  }
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IKxKeyframe> keyframe;
    EXPECT_EQ(store->GetKeyframe(i, keyframe.put()), S_OK);
    keyframes.push_back(com_query<IKeyframe>(keyframe.get()));
  }
  return keyframes;
}

std::string NameOf(IKeyframe* keyframe) {
  BString name;
  EXPECT_EQ(keyframe->GetName(&name), S_OK);
  return name.utf8();
}

std::string NameOf(IKxAnimationTrack* track) {
  BString name;
  EXPECT_EQ(track->GetName(&name), S_OK);
  return name.utf8();
}

double TimeOf(IKeyframe* keyframe) {
  // NaN equals no number, so a time stamp that was not written cannot pass a comparison by chance.
  double time = NAN;
  EXPECT_EQ(keyframe->GetTimeStamp(&time), S_OK);
  return time;
}

bool Enabled(IKxAnimationTrack* track) {
  VARIANT_BOOL enabled = VARIANT_FALSE;
  EXPECT_EQ(track->GetIsEnabled(&enabled), S_OK);
  return enabled != VARIANT_FALSE;
}

// ---- The fly-through ---------------------------------------------------------------------

void SetOrientation(ITrackFromPathOptions* options, const Orientation& o) {
  // A failed ASSERT leaves this function only; the calling test goes on with the options partly
  // set.
  ASSERT_EQ(options->SetLookAheadFactor(o.lookAhead), S_OK);
  ASSERT_EQ(options->SetOrientationModes(o.azimuthMode, o.inclinationMode, o.rollMode), S_OK);
  ASSERT_EQ(options->SetOrientationValues(o.azimuth, o.inclination, o.roll), S_OK);
  ASSERT_EQ(options->SetRollFactor(o.rollFactor), S_OK);
}

namespace {

double Distance(const WKSPointZ& a, const WKSPointZ& b) {
  return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y) + (a.Z - b.Z) * (a.Z - b.Z));
}

// The point `wanted` along the path from its start (3D), searched from the start each
// time; past the end, a tenth of the last segment beyond the last vertex.
WKSPointZ AlongPath(const std::vector<WKSPointZ>& path, const std::vector<double>& at,
                    double wanted) {
  for (std::size_t k = 1; k < path.size(); ++k) {
    // The distances in `at` never fall, so the first one to reach `wanted` ends the right segment.
    // With 0, 100, 200 and wanted 150, k is 2 and the point lies halfway along that segment.
    if (at[k] < wanted) continue;
    const double segment = at[k] - at[k - 1];
    // Vertices that all but coincide would make the division below blow up.
    if (segment <= 1e-7) return path[k];
    return path[k - 1] + ((wanted - at[k - 1]) / segment) * (path[k] - path[k - 1]);
  }
  // The path needs at least two vertices, as the last segment is read here. The point beyond the
  // end gives the last vertex a direction to look in, that of this segment.
  const std::size_t n = path.size();
  if (at[n - 1] - at[n - 2] <= 1e-7) return path[n - 1];
  return path[n - 1] + 0.1 * (path[n - 1] - path[n - 2]);
}

// Mode 1 is a fixed angle and mode 2 an offset added to the path's own angle. Other modes take the
// path's angle at the first vertex and keep it, because the caller passes the previous result back
// as `held`.
double Moded(LONG mode, double degrees, double own, double held, bool first) {
  if (mode == 1) return degrees * kPi / 180;
  if (mode == 2) return degrees * kPi / 180 + own;
  return first ? own : held;
}

// The turn from a to b brought into (-pi, pi].
double Turn(double a, double b) {
  // From 3 to -3 the plain difference is -6; adding a full turn gives about 0.283, the short way
  // round.
  double d = std::fmod(b - a, 2 * kPi);
  if (d <= -kPi) d += 2 * kPi;
  if (d > kPi) d -= 2 * kPi;
  return d;
}

}  // namespace

std::vector<Pose> ExpectedFlyThrough(const std::vector<WKSPointZ>& path, const Orientation& o) {
  std::vector<double> at(path.size(), 0.0);
  double planar = 0;
  for (std::size_t i = 1; i < path.size(); ++i) {
    at[i] = at[i - 1] + Distance(path[i - 1], path[i]);
    planar += std::hypot(path[i].X - path[i - 1].X, path[i].Y - path[i - 1].Y);
  }
  // Horizontal length, or the 3D length for a purely vertical path, whose zero would otherwise be
  // divided by below.
  const double reach = planar > 0 ? planar : at.back();
  // With factor 1 and a reach of 400 the camera looks 100 ahead. The lower bound keeps the point
  // ahead off the vertex when the factor is 0.
  const double lookAhead = std::max(o.lookAhead, 0.001) * reach / 4;
  // Stopping just short of vertical keeps cos(pitch) above zero, so the target still shows the
  // heading.
  const double limit = kPi / 2 - 0.001;
  std::vector<Pose> poses;
  double ownHeading = 0, ownPitch = 0, heading = 0, pitch = 0, previous = NAN;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const WKSPointZ& p = path[i];
    const WKSPointZ ahead = AlongPath(path, at, at[i] + lookAhead);
    const double dx = ahead.X - p.X, dy = ahead.Y - p.Y, dz = ahead.Z - p.Z;
    // On a vertical stretch there is no horizontal direction, so the heading of the vertex before
    // stays in force.
    if (std::fabs(dx) + std::fabs(dy) >= 1e-8) ownHeading = std::atan2(dy, dx);
    if (dx != 0 || dy != 0 || dz != 0) ownPitch = std::atan2(dz, std::hypot(dx, dy));
    heading = Moded(o.azimuthMode, o.azimuth, ownHeading, heading, i == 0);
    pitch = std::clamp(Moded(o.inclinationMode, o.inclination, ownPitch, pitch, i == 0), -limit,
                       limit);
    double roll = o.roll;
    // The bank follows the path's own heading, whatever the azimuth mode. A left turn of 90
    // degrees with factor 0.5 lowers the roll by 45; the first vertex has no turn, marked by NaN.
    if (o.rollMode != 1 && !std::isnan(previous))
      roll -= Turn(previous, ownHeading) * o.rollFactor * 180 / kPi;
    previous = ownHeading;
    const double r = reach / 4;
    const WKSPointZ target{p.X + std::cos(heading) * std::cos(pitch) * r,
                           p.Y + std::sin(heading) * std::cos(pitch) * r,
                           p.Z + std::sin(pitch) * r};
    poses.push_back({p, target, heading, pitch, roll, at[i] / reach});
  }
  return poses;
}

void ExpectCameraShows(ICamera* camera, const Pose& pose, double ve, double tolerance) {
  // Heights are scaled before the angles are taken, since exaggeration changes inclination and
  // distance too.
  const WKSPointZ observer{pose.observer.X, pose.observer.Y, pose.observer.Z * ve};
  const WKSPointZ target{pose.target.X, pose.target.Y, pose.target.Z * ve};
  const WKSPointZ d = observer - target;
  // X comes first, so the angle runs clockwise from +y: an observer due east of the target gives
  // 90, one due west -90, which becomes 270.
  double azimuth = std::atan2(d.X, d.Y) * 180 / kPi;
  if (azimuth < 0) azimuth += 360;
  const double inclination = std::atan2(d.Z, std::hypot(d.X, d.Y)) * 180 / kPi;
  test_support::ExpectNear(target, test_support::Target(camera), tolerance, "target");
  // Brings the difference near zero across north: a reading of 0.1 against 359.9 gives 180.2 - 180
  // = 0.2, not -359.8.
  double azimuthError = std::fmod(test_support::Azimuth(camera) - azimuth + 540, 360) - 180;
  EXPECT_NEAR(azimuthError, 0, tolerance) << "azimuth";
  EXPECT_NEAR(test_support::Inclination(camera), inclination, tolerance) << "inclination";
  EXPECT_NEAR(test_support::Roll(camera), pose.roll, tolerance) << "roll";
  EXPECT_NEAR(test_support::Distance(camera), Distance(observer, target), tolerance) << "distance";
}

}  // namespace utils_test
