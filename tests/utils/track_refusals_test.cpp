// What CreateTrackFromPath refuses: E_INVALIDARG or E_FAIL, and the scene, its tracks, its
// camera, the environment's selection and the path exactly as they were.
#include "utils_support.h"

#include "support/error_info.h"
#include "support/test_object.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace utils_test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A good path, finite and with distinct vertices, so that a refusal in the tests using it has to
// come from the setup, getter or number they spoil.
const std::vector<WKSPointZ> kPath = {{50, 50, 150}, {300, 100, 160}, {500, 400, 170}};

// What a refused call must leave as it was.
struct Snapshot {
  std::size_t tracks;
  LONG selected;
  WKSPointZ observer, target;
  std::vector<WKSPointZ> path;
};

class Refusals : public test_support::RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    utils = Utils();
    ASSERT_TRUE(utils);
    ASSERT_EQ(vistaro::AddBoxLayer(host.scene(), nullptr, u"car", {-5, -5, 0, 5, 5, 4},
                                   {255, 0, 0}, car.put()),
              S_OK);
  }
  // Records the state around a call. A null path leaves the vertex list empty, for tests without a
  // path or whose path must not be read; the selection count stays 0 if the environment gives no
  // selection.
  Snapshot Take(IGeoPointCollection* path) const {
    Snapshot s{host.Tracks().size(), 0, test_support::Observer(host.camera.get()),
               test_support::Target(host.camera.get()), {}};
    ComPtr<IObjectArray> selection;
    host.Environment()->GetTrackSelection(selection.put());
    if (selection) selection->GetCount(&s.selected);
    if (path) s.path = Vertices(path);
    return s;
  }
  // Takes a second snapshot and compares it with the first. The camera is compared with a
  // tolerance of 0, as a refused call has no reason to write it even slightly differently.
  void ExpectUnchanged(const Snapshot& before, IGeoPointCollection* path) const {
    const Snapshot after = Take(path);
    EXPECT_EQ(after.tracks, before.tracks) << "a track was added";
    EXPECT_EQ(after.selected, before.selected) << "the selection changed";
    test_support::ExpectNear(before.observer, after.observer, 0, "camera observer");
    test_support::ExpectNear(before.target, after.target, 0, "camera target");
    // Stops here if the counts differ, since the loop indexes both lists with the same number.
    ASSERT_EQ(after.path.size(), before.path.size());
    for (std::size_t i = 0; i < after.path.size(); ++i) {
      const WKSPointZ &a = after.path[i], &b = before.path[i];
      // NaN is not equal to itself, so two NaN count as unchanged. Without this the paths that
      // hold NaN on purpose would seem altered.
      EXPECT_TRUE((a.X == b.X || (std::isnan(a.X) && std::isnan(b.X))) &&
                  (a.Z == b.Z || (std::isnan(a.Z) && std::isnan(b.Z))))
          << "path vertex " << i << " changed";
    }
  }

  Host host;
  ComPtr<IHostLayer> car;
  ComPtr<IKxAnimationUtilsImplPriv> utils;
};

TEST_F(Refusals, NullOptions) {
  const Snapshot before = Take(nullptr);
  EXPECT_EQ(utils->CreateTrackFromPath(nullptr), E_INVALIDARG);
  ExpectUnchanged(before, nullptr);
}

struct BadPath {
  const char* label;
  std::vector<WKSPointZ> vertices;
  // Vertical offset for the options. It matters where a vertex is finite by itself but its raised
  // height is not.
  double offset;
  HRESULT expected;
};
void PrintTo(const BadPath& p, std::ostream* os) { *os << p.label; }

class BadPaths : public Refusals, public ::testing::WithParamInterface<BadPath> {};

TEST_P(BadPaths, AreRefusedBeforeAnythingIsBuilt) {
  const BadPath& bad = GetParam();
  ComPtr<IGeoPointCollection> path = MakePolyline(bad.vertices);
  ComPtr<ITrackFromPathOptions> options = host.Options(path.get(), CLSID_AnimationTypeCamera);
  ASSERT_EQ(options->SetVerticalOffset(bad.offset), S_OK);
  // Taken after the options are complete, so that only what the call under test does can show up
  // as a difference.
  const Snapshot before = Take(path.get());
  EXPECT_EQ(utils->CreateTrackFromPath(options.get()), bad.expected);
  ExpectUnchanged(before, path.get());
}

// Two kinds of bad path. Values that are not finite, or stop being so when worked with, give
// E_INVALIDARG: 1.7e308 + 1.7e308 exceeds the largest double, about 1.8e308, both as a raised
// height and as the distance between two finite vertices. Finite paths with no length to travel,
// having too few vertices or all in one place, give E_FAIL.
INSTANTIATE_TEST_SUITE_P(
    Path, BadPaths,
    ::testing::Values(
        BadPath{"nan_x", {{0, 0, 0}, {kNaN, 10, 0}, {20, 20, 0}}, 0, E_INVALIDARG},
        BadPath{"infinite_y", {{0, 0, 0}, {10, -kInf, 0}}, 0, E_INVALIDARG},
        BadPath{"infinite_z", {{0, 0, 0}, {10, 10, kInf}}, 0, E_INVALIDARG},
        BadPath{"nan_offset", {{0, 0, 0}, {10, 10, 0}}, kNaN, E_INVALIDARG},
        BadPath{"height_overflows", {{0, 0, 1.7e308}, {10, 10, 0}}, 1.7e308, E_INVALIDARG},
        BadPath{"length_overflows", {{-1.7e308, 0, 0}, {1.7e308, 0, 0}}, 0, E_INVALIDARG},
        BadPath{"one_vertex", {{0, 0, 0}}, 0, E_FAIL},
        BadPath{"no_vertex", {}, 0, E_FAIL},
        BadPath{"going_nowhere", {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}, 0, E_FAIL},
        // A NaN height with a NaN x: refused for the x, the height not replaced.
        BadPath{"nan_everything", {{kNaN, kNaN, kNaN}, {1, 1, kNaN}}, 3, E_INVALIDARG}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Refusals, ReasonIsLeftForTheCaller) {
  ComPtr<IGeoPointCollection> path = MakePolyline({{0, 0, 0}, {kNaN, 10, 0}});
  ASSERT_EQ(utils->CreateTrackFromPath(host.Options(path.get(), CLSID_AnimationTypeCamera).get()),
            E_INVALIDARG);
  // Read straight after the failed call, because the error belongs to the thread and another call
  // could replace it.
  const test_support::ThreadError error = test_support::TakeThreadError();
  ASSERT_TRUE(error.present);
  EXPECT_EQ(error.source, "zephraStratix.SceneAnimationUtils");
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the description and lets further text follow.
  EXPECT_EQ(error.description.rfind("SceneAnimationUtils.CreateTrackFromPath: path vertex is not "
                                    "finite", 0),
            0u)
      << error.description;
  EXPECT_EQ(error.guid, IID_IKxAnimationUtilsImplPriv);
}

// A path that claims ten million vertices is refused from its count: no vertex is read.
class HugePath final : public test_support::TestObjectOf<IGeoPointCollection> {
 public:
  // Only the count is large; no vertices are stored, so a refusal costs neither time nor memory.
  HRESULT GetPointCount(LONG* count) override {
    *count = 10'000'000;
    return S_OK;
  }
  HRESULT GetPoint(LONG, IGeoPoint** point) override {
    // The counter also gives the x of the point, so that the vertices would make a valid, moving
    // path if they were read. The refusal then cannot come from their values.
    ++reads;
    *point = test_support::MakePoint(reads, 0, 0).detach();
    return S_OK;
  }
  HRESULT UpdatePoint(LONG, IGeoPoint*) override {
    ++writes;
    return S_OK;
  }
  HRESULT AddPoint(IGeoPoint*) override { return E_NOTIMPL; }
  int reads = 0, writes = 0;
};

TEST_F(Refusals, TenMillionVertices) {
  ComPtr<HugePath> path = ComPtr<HugePath>::adopt(new HugePath);
  ComPtr<ITrackFromPathOptions> options = host.Options(path.get(), CLSID_AnimationTypeCamera);
  // Taken without the path: recording its vertices would read the points and spoil the count of
  // reads checked below.
  const Snapshot before = Take(nullptr);
  EXPECT_EQ(utils->CreateTrackFromPath(options.get()), E_INVALIDARG);
  EXPECT_EQ(path->reads, 0);
  EXPECT_EQ(path->writes, 0);
  ExpectUnchanged(before, nullptr);
}

struct BadSetup {
  const char* label;
  // Undoes one part of options that are otherwise complete. The host is passed along for the cases
  // that need an object from its scene.
  std::function<void(ITrackFromPathOptions*, Host&)> spoil;
};
void PrintTo(const BadSetup& s, std::ostream* os) { *os << s.label; }

class BadSetups : public Refusals, public ::testing::WithParamInterface<BadSetup> {};

TEST_P(BadSetups, AreRefusedWithEFail) {
  ComPtr<IGeoPointCollection> path = MakePolyline(kPath);
  // The layer type is used because it needs all the parts that the cases take away, the layer
  // among them.
  ComPtr<ITrackFromPathOptions> options = host.Options(path.get(), CLSID_AnimationTypeLayer);
  options->SetLayer(car.get());
  GetParam().spoil(options.get(), host);
  const Snapshot before = Take(path.get());
  EXPECT_EQ(utils->CreateTrackFromPath(options.get()), E_FAIL);
  ExpectUnchanged(before, path.get());
}

// Each case removes a part or puts an object of the wrong kind in its place. Layer, path and scene
// are set as plain IUnknown, so a point can be given as a path or a scene as a layer, and the
// mistake comes to light only when the build asks for the interface it needs.
INSTANTIATE_TEST_SUITE_P(
    Setup, BadSetups,
    ::testing::Values(
        BadSetup{"scene_type", [](ITrackFromPathOptions* o, Host&) {
                   o->SetAnimationType(ObCreate<IKxAnimationType>(CLSID_AnimationTypeScene).get());
                 }},
        BadSetup{"no_type", [](ITrackFromPathOptions* o, Host&) { o->SetAnimationType(nullptr); }},
        BadSetup{"no_layer", [](ITrackFromPathOptions* o, Host&) { o->SetLayer(nullptr); }},
        BadSetup{"layer_is_no_layer",
                 [](ITrackFromPathOptions* o, Host& h) { o->SetLayer(h.scene()); }},
        BadSetup{"layer_without_extent",
                 [](ITrackFromPathOptions* o, Host& h) {
                   // A layer with nothing added to it, so there is no extent whose centre could be
                   // moved along the path.
                   o->SetLayer(h.build.Layer(u"empty").get());
                 }},
        BadSetup{"path_is_no_collection",
                 [](ITrackFromPathOptions* o, Host&) {
                   o->SetPath(test_support::MakePoint(1, 2, 3).get());
                 }},
        BadSetup{"no_path", [](ITrackFromPathOptions* o, Host&) { o->SetPath(nullptr); }},
        BadSetup{"scene_is_no_scene",
                 [](ITrackFromPathOptions* o, Host&) {
                   o->SetScene(test_support::MakePoint(1, 2, 3).get());
                 }},
        BadSetup{"no_scene", [](ITrackFromPathOptions* o, Host&) { o->SetScene(nullptr); }},
        BadSetup{"no_environment",
                 [](ITrackFromPathOptions* o, Host&) { o->SetAnimationEnvironment(nullptr); }}),
    [](const auto& info) { return std::string(info.param.label); });

// A scene whose cameras the camera type cannot find (no viewer) has no camera to fly.
TEST(RefusalsWithoutViewer, CameraTrackNeedsTheMainViewersCamera) {
  // This test has no fixture, so it sets up its own registry, which has to exist before the scene
  // is built.
  test_support::ScratchRegistry registry("utils-no-viewer");
  // No viewer is added to the scene, which is the whole difference from the setups where a camera
  // track can be built.
  vistaro::SceneBuilder build;
  ComPtr<IGeoPointCollection> path = MakePolyline(kPath);
  ComPtr<IAnimationExtension> extension;
  com_query<IHostAnimationSupport>(build.scene())->GetAnimationExtension(extension.put());
  ComPtr<IKxAnimationEnvironment> environment;
  extension->GetEnvironment(environment.put());
  ComPtr<ITrackFromPathOptions> options;
  // The options are put together by hand from the scene's own animation environment; all of them
  // are valid, so only the camera is lacking.
  ASSERT_EQ(vistaro::CreateTrackFromPathOptions(options.put()), S_OK);
  options->SetScene(build.scene());
  options->SetAnimationEnvironment(environment.get());
  options->SetAnimationType(ObCreate<IKxAnimationType>(CLSID_AnimationTypeCamera).get());
  options->SetPath(path.get());
  EXPECT_EQ(Utils()->CreateTrackFromPath(options.get()), E_FAIL);
  ComPtr<IObjectArray> tracks;
  com_query<IHostAnimationTracks>(build.scene())->GetTracks(tracks.put());
  // Starts at -1, so a count that is never written cannot pass for an empty list.
  LONG count = -1;
  tracks->GetCount(&count);
  EXPECT_EQ(count, 0);
}

// ---- Options that fail ------------------------------------------------------------------

// The host's options with one getter failing (E_UNEXPECTED), every other one forwarded.
class FailingOptions final : public test_support::TestObjectOf<ITrackFromPathOptions> {
 public:
  // The second argument is the position of the getter that fails. Positions start at 1, so 0 makes
  // none fail and turns the object into a plain recorder.
  FailingOptions(ComPtr<ITrackFromPathOptions> real, int failing)
      : real_(std::move(real)), failing_(failing) {}

  // The numbers given to Get are places in the interface's order of methods, setters included:
  // GetScene is 1, SetScene 2, and GetAnimationEnvironment 5 after the two operations between.
  // They have to agree with kGetters.
  HRESULT GetScene(IUnknown** v) override { return Get(1, [&] { return real_->GetScene(v); }); }
  HRESULT SetScene(IUnknown* v) override { return real_->SetScene(v); }
  // The operations without a known use fail and are not recorded, so a build that depended on one
  // would not succeed in the test below.
  HRESULT OptionsOperation03() override { return E_NOTIMPL; }
  HRESULT OptionsOperation04() override { return E_NOTIMPL; }
  HRESULT GetAnimationEnvironment(IKxAnimationEnvironment** v) override {
    return Get(5, [&] { return real_->GetAnimationEnvironment(v); });
  }
  HRESULT SetAnimationEnvironment(IKxAnimationEnvironment* v) override {
    return real_->SetAnimationEnvironment(v);
  }
  HRESULT GetAnimationType(IKxAnimationType** v) override {
    return Get(7, [&] { return real_->GetAnimationType(v); });
  }
  HRESULT SetAnimationType(IKxAnimationType* v) override { return real_->SetAnimationType(v); }
  HRESULT GetPath(IUnknown** v) override { return Get(9, [&] { return real_->GetPath(v); }); }
  HRESULT SetPath(IUnknown* v) override { return real_->SetPath(v); }
  HRESULT GetVerticalOffset(double* v) override {
    return Get(11, [&] { return real_->GetVerticalOffset(v); });
  }
  HRESULT SetVerticalOffset(double v) override { return real_->SetVerticalOffset(v); }
  HRESULT GetLayer(IUnknown** v) override { return Get(13, [&] { return real_->GetLayer(v); }); }
  HRESULT SetLayer(IUnknown* v) override { return real_->SetLayer(v); }
  HRESULT GetPathMode(LONG* v) override { return Get(15, [&] { return real_->GetPathMode(v); }); }
  HRESULT SetPathMode(LONG v) override { return real_->SetPathMode(v); }
  HRESULT OptionsOperation17() override { return E_NOTIMPL; }
  HRESULT OptionsOperation18() override { return E_NOTIMPL; }
  HRESULT OptionsOperation19() override { return E_NOTIMPL; }
  HRESULT OptionsOperation20() override { return E_NOTIMPL; }
  HRESULT GetLookAheadFactor(double* v) override {
    return Get(21, [&] { return real_->GetLookAheadFactor(v); });
  }
  HRESULT SetLookAheadFactor(double v) override { return real_->SetLookAheadFactor(v); }
  HRESULT GetOrientationModes(LONG* a, LONG* i, LONG* r) override {
    return Get(23, [&] { return real_->GetOrientationModes(a, i, r); });
  }
  HRESULT SetOrientationModes(LONG a, LONG i, LONG r) override {
    return real_->SetOrientationModes(a, i, r);
  }
  HRESULT GetOrientationValues(double* a, double* i, double* r) override {
    return Get(25, [&] { return real_->GetOrientationValues(a, i, r); });
  }
  HRESULT SetOrientationValues(double a, double i, double r) override {
    return real_->SetOrientationValues(a, i, r);
  }
  HRESULT GetRollFactor(double* v) override { return Get(27, [&] { return real_->GetRollFactor(v); }); }
  HRESULT SetRollFactor(double v) override { return real_->SetRollFactor(v); }
  HRESULT GetReuseTrack(VARIANT_BOOL* v) override {
    return Get(29, [&] { return real_->GetReuseTrack(v); });
  }
  HRESULT SetReuseTrack(VARIANT_BOOL v) override { return real_->SetReuseTrack(v); }
  HRESULT GetTrackName(BSTR* v) override { return Get(31, [&] { return real_->GetTrackName(v); }); }
  HRESULT SetTrackName(BSTR v) override { return real_->SetTrackName(v); }

  // The getters' positions that were called.
  std::vector<int> called;

 private:
  // Shared by the getters: notes the position first, so that a failing getter is recorded too,
  // then either fails or forwards. On failure the real options are not asked and the out-argument
  // is left unwritten.
  template <class F>
  HRESULT Get(int position, F&& forward) {
    called.push_back(position);
    return position == failing_ ? E_UNEXPECTED : forward();
  }

  ComPtr<ITrackFromPathOptions> real_;
  int failing_;
};

// Positions of the getters in FailingOptions, in ascending order because the test compares them
// with a sorted list.
constexpr int kGetters[] = {1, 5, 7, 9, 11, 13, 15, 21, 23, 25, 27, 29, 31};

TEST_F(Refusals, EveryGetterThatFailsStopsTheBuild) {
  ComPtr<IGeoPointCollection> path = MakePolyline(kPath);
  ComPtr<ITrackFromPathOptions> real = host.Options(path.get(), CLSID_AnimationTypeLayer);
  real->SetLayer(car.get());
  // With no getter failing, in another host, every getter is read and the track is built.
  {
    // A successful build adds a track and may write to its path, so it gets a host, a car and a
    // polyline of its own. The host used for the refusals stays untouched.
    Host other;
    ComPtr<IHostLayer> otherCar;
    vistaro::AddBoxLayer(other.scene(), nullptr, u"car", {-5, -5, 0, 5, 5, 4}, {255, 0, 0},
                         otherCar.put());
    ComPtr<ITrackFromPathOptions> copy = other.Options(MakePolyline(kPath).get(), CLSID_AnimationTypeLayer);
    copy->SetLayer(otherCar.get());
    ComPtr<FailingOptions> reading = ComPtr<FailingOptions>::adopt(new FailingOptions(copy, 0));
    ASSERT_EQ(utils->CreateTrackFromPath(reading.get()), S_OK);
    std::vector<int> called = reading->called;
    // A getter may be read more than once and in whatever order. Sorting and dropping repeats
    // leaves the set of getters read, which is what the test fixes.
    std::sort(called.begin(), called.end());
    called.erase(std::unique(called.begin(), called.end()), called.end());
    EXPECT_EQ(called, std::vector<int>(std::begin(kGetters), std::end(kGetters)));
  }
  // The same real options and path serve each round. That works because a refused call changes
  // nothing, which is checked before the next getter is tried.
  for (int getter : kGetters) {
    SCOPED_TRACE("getter at position " + std::to_string(getter));
    ComPtr<FailingOptions> options = ComPtr<FailingOptions>::adopt(new FailingOptions(real, getter));
    const Snapshot before = Take(path.get());
    // The getter's own E_UNEXPECTED is not handed on: the caller sees E_FAIL whichever getter
    // failed.
    EXPECT_EQ(utils->CreateTrackFromPath(options.get()), E_FAIL);
    ExpectUnchanged(before, path.get());
  }
}

struct BadNumber {
  const char* label;
  // Puts one number that is not finite into options that are otherwise good.
  std::function<void(ITrackFromPathOptions*)> set;
};
void PrintTo(const BadNumber& n, std::ostream* os) { *os << n.label; }

class BadNumbers : public Refusals, public ::testing::WithParamInterface<BadNumber> {};

TEST_P(BadNumbers, AreRefusedWithEInvalidArg) {
  ComPtr<IGeoPointCollection> path = MakePolyline(kPath);
  ComPtr<ITrackFromPathOptions> options = host.Options(path.get(), CLSID_AnimationTypeCamera);
  // The result of the setter is not looked at; what counts is that the build refuses the options
  // with E_INVALIDARG, where a missing part gives E_FAIL.
  GetParam().set(options.get());
  const Snapshot before = Take(path.get());
  EXPECT_EQ(utils->CreateTrackFromPath(options.get()), E_INVALIDARG);
  ExpectUnchanged(before, path.get());
}

// NaN and both infinities appear, spread over the look-ahead factor, the orientation values, the
// roll factor and the offset, so a check for NaN alone would not be enough.
INSTANTIATE_TEST_SUITE_P(
    Options, BadNumbers,
    ::testing::Values(
        BadNumber{"look_ahead_nan", [](ITrackFromPathOptions* o) { o->SetLookAheadFactor(kNaN); }},
        BadNumber{"look_ahead_infinite",
                  [](ITrackFromPathOptions* o) { o->SetLookAheadFactor(kInf); }},
        BadNumber{"azimuth_nan",
                  [](ITrackFromPathOptions* o) { o->SetOrientationValues(kNaN, 0, 0); }},
        BadNumber{"roll_infinite",
                  [](ITrackFromPathOptions* o) { o->SetOrientationValues(0, 0, -kInf); }},
        BadNumber{"roll_factor_nan", [](ITrackFromPathOptions* o) { o->SetRollFactor(kNaN); }},
        BadNumber{"offset_infinite", [](ITrackFromPathOptions* o) { o->SetVerticalOffset(kInf); }}),
    [](const auto& info) { return std::string(info.param.label); });

// A NaN height counts as 0 and is written back with the offset.
TEST_F(Refusals, NaNHeightsAreTakenAsZero) {
  // Only a height may be NaN: in x it makes the path refused, as the cases above show. The second
  // vertex has a normal height for comparison.
  ComPtr<IGeoPointCollection> path = MakePolyline({{0, 0, kNaN}, {100, 0, 10}});
  ComPtr<ITrackFromPathOptions> options = host.Options(path.get(), CLSID_AnimationTypeCamera);
  options->SetVerticalOffset(5);
  ASSERT_EQ(utils->CreateTrackFromPath(options.get()), S_OK);
  // Read from the path that was passed in, since the build changes the caller's own vertices: NaN
  // becomes 0 + 5 = 5 and 10 becomes 15.
  const std::vector<WKSPointZ> points = Vertices(path.get());
  EXPECT_EQ(points[0].Z, 5);
  EXPECT_EQ(points[1].Z, 15);
}

}  // namespace
}  // namespace utils_test
