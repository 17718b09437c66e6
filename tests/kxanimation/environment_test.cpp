// The generic environment's settings: their defaults, the values it refuses, and the
// track selection.
#include "kxanimation_support.h"

#include <cmath>
#include <limits>

namespace kx_test {
namespace {

// A snapshot of the settings. The defaulted comparison covers every member, so one check shows
// both that a value was refused and that no other setting moved with it.
struct Settings {
  double duration;
  VARIANT_BOOL loop;
  double first, last;
  VARIANT_BOOL reverse;
  LONG passes;
  LONG option;
  friend bool operator==(const Settings&, const Settings&) = default;
};

// Reads each setting through its own getter. A failing getter is reported here, and the remaining
// ones are still read.
Settings SettingsOf(IKxAnimationEnvironment* e) {
  Settings s{};
  EXPECT_EQ(e->GetDoubleSetting(&s.duration), S_OK);
  EXPECT_EQ(e->GetFlagSetting(&s.loop), S_OK);
  EXPECT_EQ(e->GetIntervalSetting(&s.first, &s.last), S_OK);
  EXPECT_EQ(e->GetSecondFlagSetting(&s.reverse), S_OK);
  EXPECT_EQ(e->GetCountSetting(&s.passes), S_OK);
  EXPECT_EQ(e->GetSelectionOption(&s.option), S_OK);
  return s;
}

// NaN compares false with everything, so a range test such as "value <= 0" would let it through;
// it needs a check of its own, as does infinity.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(Environment, DefaultsAndRefusedValues) {
  ComPtr<IKxAnimationEnvironment> e = NewEnvironment();
  // In member order: duration 10, no loop, interval 0 to 1, not reversed, one pass, selection
  // option 0.
  const Settings defaults{10, VARIANT_FALSE, 0, 1, VARIANT_FALSE, 1, 0};
  EXPECT_EQ(SettingsOf(e.get()), defaults);

  // A plain function pointer is enough because the lambdas capture nothing; the constants they use
  // live at namespace scope.
  struct Refused {
    const char* what;
    HRESULT (*set)(IKxAnimationEnvironment*);
  };
  const Refused refused[] = {
      {"negative duration", [](IKxAnimationEnvironment* e) { return e->SetDoubleSetting(-1); }},
      {"zero duration", [](IKxAnimationEnvironment* e) { return e->SetDoubleSetting(0); }},
      {"NaN duration", [](IKxAnimationEnvironment* e) { return e->SetDoubleSetting(kNaN); }},
      {"infinite duration",
       [](IKxAnimationEnvironment* e) { return e->SetDoubleSetting(kInfinity); }},
      {"empty interval", [](IKxAnimationEnvironment* e) { return e->SetIntervalSetting(2, 2); }},
      {"reversed interval", [](IKxAnimationEnvironment* e) { return e->SetIntervalSetting(3, 2); }},
      {"NaN interval", [](IKxAnimationEnvironment* e) { return e->SetIntervalSetting(kNaN, 2); }},
      {"unbounded interval",
       [](IKxAnimationEnvironment* e) { return e->SetIntervalSetting(0, kInfinity); }},
      {"no pass", [](IKxAnimationEnvironment* e) { return e->SetCountSetting(0); }},
      {"negative passes", [](IKxAnimationEnvironment* e) { return e->SetCountSetting(-3); }},
      {"too many passes",
       [](IKxAnimationEnvironment* e) {
         // Just above the upper limit. Using the library's constant keeps the row correct if the
         // limit changes.
         return e->SetCountSetting(kxanimation::kMaximumPassCount + 1);
       }},
      {"unknown selection option",
       [](IKxAnimationEnvironment* e) { return e->SetSelectionOption(3); }},
  };
  // All rows share one environment, so a refused value that was stored anyway would also fail the
  // rows after it.
  for (const Refused& r : refused) {
    EXPECT_EQ(r.set(e.get()), E_INVALIDARG) << r.what;
    EXPECT_EQ(SettingsOf(e.get()), defaults) << r.what;
  }

  // Every setting gets a value other than its default, so a setter that stored nothing would show
  // in the comparison.
  ASSERT_EQ(e->SetDoubleSetting(2.5), S_OK);
  ASSERT_EQ(e->SetFlagSetting(1), S_OK);  // any nonzero value is TRUE
  // An interval may start below zero; it just has to be finite and end after it starts.
  ASSERT_EQ(e->SetIntervalSetting(-1, 4), S_OK);
  ASSERT_EQ(e->SetSecondFlagSetting(VARIANT_TRUE), S_OK);
  ASSERT_EQ(e->SetCountSetting(3), S_OK);
  ASSERT_EQ(e->SetSelectionOption(2), S_OK);
  EXPECT_EQ(SettingsOf(e.get()), (Settings{2.5, VARIANT_TRUE, -1, 4, VARIANT_TRUE, 3, 2}));
  EXPECT_EQ(e->EnvironmentOperation07(), E_NOTIMPL);
}

TEST(Environment, TheSelectionIsACopyOfTracksOnly) {
  ComPtr<IKxAnimationEnvironment> e = NewEnvironment();
  ComPtr<IKxAnimationTrack> t1 = NewTrack(), t2 = NewTrack();
  ComPtr<IObjectArray> list = Make<IObjectArray>(CLSID_ObjectArray);
  list->Add(t1.get());
  list->Add(t2.get());
  // The first track is added twice on purpose. The selection below counts 2, not 3, so a repeated
  // track is kept once.
  list->Add(t1.get());
  ASSERT_EQ(e->SetTrackSelection(list.get()), S_OK);
  list->RemoveAll();  // the environment keeps its own list

  ComPtr<IObjectArray> selection;
  ASSERT_EQ(e->GetTrackSelection(selection.put()), S_OK);
  LONG count = 0;
  selection->GetCount(&count);
  ASSERT_EQ(count, 2);
  ComPtr<IUnknown> first;
  selection->GetItem(0, first.put());
  // Compares IUnknown pointers, because COM guarantees a single identity only for that interface;
  // other interface pointers to the same object may differ.
  EXPECT_EQ(com_query<IUnknown>(first.get()), com_query<IUnknown>(t1.get()));

  // A list holding something that is no track: refused, the selection stays.
  list->Add(MakePoint(1, 2).get());
  // RemoveAll emptied the list earlier, so the point is its only element, and the count of 2 below
  // can only be the earlier selection.
  EXPECT_EQ(e->SetTrackSelection(list.get()), E_INVALIDARG);
  ASSERT_EQ(e->GetTrackSelection(selection.put()), S_OK);
  selection->GetCount(&count);
  EXPECT_EQ(count, 2);
  // Null is a valid argument that clears the selection; reading it back still gives an array, with
  // no elements.
  ASSERT_EQ(e->SetTrackSelection(nullptr), S_OK);
  ASSERT_EQ(e->GetTrackSelection(selection.put()), S_OK);
  selection->GetCount(&count);
  EXPECT_EQ(count, 0);
}

TEST(Environment, TheType) {
  ComPtr<IKxAnimationEnvironment> e = NewEnvironment();
  ComPtr<IKxAnimationType> type;
  // A new environment has no type, and that is not an error: the getter answers S_OK with null.
  EXPECT_EQ(e->GetAnimationType(type.put()), S_OK);
  EXPECT_FALSE(type);
  ASSERT_EQ(e->SetAnimationType(LayerType().get()), S_OK);
  EXPECT_EQ(e->GetAnimationType(type.put()), S_OK);
  // LayerType() is called a second time here, so the comparison holds only because creating the
  // type again yields the same object.
  EXPECT_EQ(com_query<IUnknown>(type.get()), com_query<IUnknown>(LayerType().get()));
}

}  // namespace
}  // namespace kx_test
