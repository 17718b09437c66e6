// The host's options of building a track from a path: defaults, what the setters store and
// the command-line arguments that fill the values.
#include "vistaro_support.h"

#include "vistaro/track_options.h"

#include <cmath>

namespace {

// A snapshot of the plain values, taken before and after a call so that two states can be
// compared. The scene, layer and path objects are left out and are read directly where a test
// needs them.
struct Values {
  double offset, lookAhead, rollFactor;
  LONG pathMode, modes[3];
  double orientation[3];
  VARIANT_BOOL reuse;
  std::string name;
};

// Reads through the public getters alone. The checks are non-fatal, so one failing getter does not
// stop the others from being read, and the zeroed start keeps every member defined in that case.
Values ValuesOf(ITrackFromPathOptions* options) {
  Values v{};
  EXPECT_EQ(options->GetVerticalOffset(&v.offset), S_OK);
  EXPECT_EQ(options->GetLookAheadFactor(&v.lookAhead), S_OK);
  EXPECT_EQ(options->GetRollFactor(&v.rollFactor), S_OK);
  EXPECT_EQ(options->GetPathMode(&v.pathMode), S_OK);
  EXPECT_EQ(options->GetOrientationModes(&v.modes[0], &v.modes[1], &v.modes[2]), S_OK);
  EXPECT_EQ(options->GetOrientationValues(&v.orientation[0], &v.orientation[1], &v.orientation[2]),
            S_OK);
  EXPECT_EQ(options->GetReuseTrack(&v.reuse), S_OK);
  BString name;
  EXPECT_EQ(options->GetTrackName(&name), S_OK);
  v.name = name.utf8();
  return v;
}

// Returns a value, so it cannot use ASSERT_EQ, which needs a void function. A failed creation is
// reported here, but the caller still gets the pointer back.
ComPtr<ITrackFromPathOptions> NewOptions() {
  ComPtr<ITrackFromPathOptions> options;
  EXPECT_EQ(vistaro::CreateTrackFromPathOptions(options.put()), S_OK);
  return options;
}

TEST(TrackOptions, StartWithTheDocumentedDefaults) {
  ComPtr<ITrackFromPathOptions> options = NewOptions();
  ASSERT_TRUE(options);
  const Values v = ValuesOf(options.get());
  EXPECT_EQ(v.offset, 0);
  EXPECT_EQ(v.lookAhead, 1);
  EXPECT_EQ(v.rollFactor, 1);
  EXPECT_EQ(v.pathMode, PathTrackFlyThrough);
  EXPECT_EQ(v.modes[0], OrientationRelativeToPath);
  EXPECT_EQ(v.modes[1], OrientationRelativeToPath);
  EXPECT_EQ(v.modes[2], RollModeFixed);
  EXPECT_EQ(v.orientation[0], 0);
  EXPECT_EQ(v.reuse, VARIANT_FALSE);
  EXPECT_EQ(v.name, "");
  // Starts from a live object, so the null expected below cannot simply be the pointer's initial
  // value.
  ComPtr<IUnknown> scene = com_query<IUnknown>(test_support::MakePoint(1, 2, 3).get());
  EXPECT_EQ(options->GetScene(scene.put()), S_OK);
  EXPECT_FALSE(scene);
  EXPECT_EQ(options->GetScene(nullptr), E_POINTER);
  EXPECT_EQ(options->GetOrientationModes(nullptr, nullptr, nullptr), E_POINTER);
  EXPECT_EQ(options->OptionsOperation03(), E_NOTIMPL);
}

TEST(TrackOptions, SettersStoreWhatGettersGive) {
  ComPtr<ITrackFromPathOptions> options = NewOptions();
  vistaro::SceneBuilder build;
  ComPtr<IHostLayer> layer = build.Layer(u"L");
  ComPtr<IGeoPoint> path = test_support::MakePoint(0, 0, 0);
  ASSERT_EQ(options->SetScene(build.scene()), S_OK);
  ASSERT_EQ(options->SetLayer(layer.get()), S_OK);
  ASSERT_EQ(options->SetPath(path.get()), S_OK);
  ASSERT_EQ(options->SetVerticalOffset(-2.5), S_OK);
  ASSERT_EQ(options->SetOrientationModes(1, 3, 2), S_OK);
  ASSERT_EQ(options->SetOrientationValues(10, -20, 30), S_OK);
  ASSERT_EQ(options->SetTrackName(BString(u"Flight").get()), S_OK);
  // COM interface pointers to one object may differ in address, so identity is tested with
  // com_same_object instead of comparing pointers.
  ComPtr<IUnknown> got;
  ASSERT_EQ(options->GetScene(got.put()), S_OK);
  EXPECT_TRUE(com_same_object(got.get(), build.scene()));
  ASSERT_EQ(options->GetLayer(got.put()), S_OK);
  EXPECT_TRUE(com_same_object(got.get(), layer.get()));
  ASSERT_EQ(options->GetPath(got.put()), S_OK);
  EXPECT_TRUE(com_same_object(got.get(), path.get()));
  const Values v = ValuesOf(options.get());
  EXPECT_EQ(v.offset, -2.5);
  EXPECT_EQ(v.modes[1], 3);
  EXPECT_EQ(v.orientation[1], -20);
  EXPECT_EQ(v.name, "Flight");
}

// One command-line text and its outcome. Refused entries carry a null check, and calling an empty
// std::function throws, so it may be called for accepted entries only.
struct Argument {
  const char* text;
  bool accepted;
  std::function<bool(const Values&)> holds;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Argument. Without it a failure would print the raw bytes of the struct.
void PrintTo(const Argument& a, std::ostream* os) { *os << a.text; }

class TrackOptionArguments : public ::testing::TestWithParam<Argument> {};

// The state before the call comes from the same object, so refused arguments are held against what
// was really there and not against a second copy of the defaults.
TEST_P(TrackOptionArguments, FillTheValueOrChangeNothing) {
  ComPtr<ITrackFromPathOptions> options = NewOptions();
  const Values before = ValuesOf(options.get());
  const Argument& argument = GetParam();
  const HRESULT hr = vistaro::SetTrackFromPathOption(options.get(), argument.text);
  const Values after = ValuesOf(options.get());
  if (!argument.accepted) {
    EXPECT_EQ(hr, E_INVALIDARG);
    EXPECT_EQ(after.offset, before.offset);
    EXPECT_EQ(after.lookAhead, before.lookAhead);
    EXPECT_EQ(after.pathMode, before.pathMode);
    EXPECT_EQ(after.modes[2], before.modes[2]);
    // The last of the three is the telling one: a parser that stored numbers before counting them
    // would leave 3 here for both "1,2,3,4" and "1,,3".
    EXPECT_EQ(after.orientation[2], before.orientation[2]);
    EXPECT_EQ(after.name, before.name);
    return;
  }
  EXPECT_EQ(hr, S_OK);
  EXPECT_TRUE(argument.holds(after));
}

// The numbers expected, such as 12.5 and -1000, are exact in binary, so == is right. A path mode
// may be a known word or a number, and an empty text is valid for a name but not for an offset.
// Test names allow no characters such as = or a comma, so the index serves: "offset=nan" is
// case12, and inserting an entry renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Vistaro, TrackOptionArguments,
    ::testing::Values(
        Argument{"offset=12.5", true, [](const Values& v) { return v.offset == 12.5; }},
        Argument{"offset=-1e3", true, [](const Values& v) { return v.offset == -1000; }},
        Argument{"path-mode=observer", true, [](const Values& v) { return v.pathMode == 1; }},
        Argument{"path-mode=target", true, [](const Values& v) { return v.pathMode == 2; }},
        Argument{"path-mode=7", true, [](const Values& v) { return v.pathMode == 7; }},
        Argument{"look-ahead=0.5", true, [](const Values& v) { return v.lookAhead == 0.5; }},
        Argument{"orientation-modes=1,2,3", true,
                 [](const Values& v) { return v.modes[0] == 1 && v.modes[1] == 2 && v.modes[2] == 3; }},
        Argument{"orientation=90,-10.5,5", true,
                 [](const Values& v) {
                   return v.orientation[0] == 90 && v.orientation[1] == -10.5 &&
                          v.orientation[2] == 5;
                 }},
        Argument{"roll-factor=0.25", true, [](const Values& v) { return v.rollFactor == 0.25; }},
        Argument{"reuse=yes", true, [](const Values& v) { return v.reuse == VARIANT_TRUE; }},
        Argument{"name=Über den Gipfel", true,
                 [](const Values& v) { return v.name == "Über den Gipfel"; }},
        Argument{"name=", true, [](const Values& v) { return v.name.empty(); }},
        Argument{"offset=nan", false, nullptr}, Argument{"offset=inf", false, nullptr},
        Argument{"offset=12x", false, nullptr}, Argument{"offset=", false, nullptr},
        Argument{"path-mode=sideways", false, nullptr},
        Argument{"orientation-modes=1,2", false, nullptr},
        Argument{"orientation=1,2,3,4", false, nullptr},
        Argument{"orientation=1,,3", false, nullptr}, Argument{"reuse=maybe", false, nullptr},
        Argument{"speed=3", false, nullptr}, Argument{"offset", false, nullptr}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Null input gives E_INVALIDARG here, unlike the getters, which answer E_POINTER for a null result
// pointer. The temporary options object lives until the end of the full expression, so the raw
// pointer stays valid during the call.
TEST(TrackOptions, ArgumentsNeedOptionsAndText) {
  EXPECT_EQ(vistaro::SetTrackFromPathOption(nullptr, "offset=1"), E_INVALIDARG);
  EXPECT_EQ(vistaro::SetTrackFromPathOption(NewOptions().get(), nullptr), E_INVALIDARG);
}

}  // namespace
