// Generic objects that record which of their slots a wrapper calls, and with what: the
// track and environment wrappers must reach a fixed slot of the generic object for each
// of their own. Answers can be set for the operations that hand something out.
#pragma once

#include "platform/com.h"
#include "stratix/host/animation.h"
#include "stratix/interfaces/animation_type.h"
#include "stratix/interfaces/keyframe.h"

#include <atomic>
#include <string>
#include <vector>

namespace tracks_test {

// One call as the generic object saw it. Fields that the slot has no argument for, or does not
// record, keep null or zero, so a zero alone does not prove that zero was passed.
struct InnerCall {
  std::string slot;            // "T5": IKxAnimationTrack 5, "K12": IKxAnimationTrackKeyframes 12,
                               // "E9": IKxAnimationEnvironment 9
  IUnknown* object = nullptr;  // the pointer argument, as received
  // Filled by the track slots that record a time, such as T23 and K11; environment calls leave it
  // 0.
  double time = 0;
  // Holds an index, an option or a flag, depending on the slot. Flags are widened from
  // VARIANT_BOOL, so VARIANT_TRUE is recorded as -1, not 1.
  LONG value = 0;
};

// Stands in for a generic track with both of its interfaces. Both derive from IUnknown, so
// QueryInterface settles on the IKxAnimationTrack side for identity. Apart from the three getters
// with a configured answer, each operation succeeds and leaves its out-arguments unwritten, so
// tests must not read results from them.
class RecordingTrack final : public IKxAnimationTrack, public IKxAnimationTrackKeyframes {
 public:
  // The way to get an instance: constructor and destructor are private, which keeps the object on
  // the heap, where Release can delete it.
  static ComPtr<RecordingTrack> Make();

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;

  // IKxAnimationTrack
  HRESULT GetName(BSTR*) override { return Record("T1"); }
  HRESULT SetName(BSTR) override { return Record("T2"); }
  HRESULT GetAnimationType(IKxAnimationType** type) override;
  // The pointer is recorded without a reference. Tests may compare it later but must not call
  // through it unless they hold the object themselves.
  HRESULT SetAnimationType(IKxAnimationType* type) override { return Record("T4", type); }
  HRESULT TrackOperation05() override { return Record("T5"); }
  HRESULT TrackOperation06() override { return Record("T6"); }
  HRESULT TrackOperation07() override { return Record("T7"); }
  HRESULT TrackOperation08() override { return Record("T8"); }
  HRESULT TrackOperation09() override { return Record("T9"); }
  HRESULT TrackOperation10() override { return Record("T10"); }
  HRESULT GetIsEnabled(VARIANT_BOOL*) override { return Record("T11"); }
  // The value is the fourth argument of Record, so null and 0 fill the places of object and time.
  HRESULT SetIsEnabled(VARIANT_BOOL v) override { return Record("T12", nullptr, 0, v); }
  HRESULT SetUsesDefaultCamera(VARIANT_BOOL v) override { return Record("T13", nullptr, 0, v); }
  HRESULT GetUsesDefaultCamera(VARIANT_BOOL*) override { return Record("T14"); }
  HRESULT TrackOperation15() override { return Record("T15"); }
  HRESULT TrackOperation16() override { return Record("T16"); }
  // Only the object asked about is recorded; the flag is not written.
  HRESULT IsObjectAttached(IUnknown* o, VARIANT_BOOL*) override { return Record("T17", o); }
  HRESULT TrackOperation18() override { return Record("T18"); }
  HRESULT AttachObject(IUnknown* o) override { return Record("T19", o); }
  HRESULT TrackOperation20() override { return Record("T20"); }
  HRESULT TrackOperation21() override { return Record("T21"); }
  HRESULT TrackOperation22(IUnknown* c) override { return Record("T22", c); }
  // Records both an object and a time, so a test can check that neither was lost or altered on the
  // way.
  HRESULT TrackOperation23(IUnknown* c, double t) override { return Record("T23", c, t); }
  HRESULT TrackOperation24() override { return Record("T24"); }
  HRESULT TrackOperation25() override { return Record("T25"); }

  // IKxAnimationTrackKeyframes
  HRESULT GetActiveProperties(ILongArray**) override { return Record("K1"); }
  HRESULT SetActiveProperties(ILongArray* l) override { return Record("K2", l); }
  HRESULT GetPropertyActive(LONG i, VARIANT_BOOL*) override { return Record("K3", nullptr, 0, i); }
  // Only the index is kept. A test cannot tell from the record whether the property was switched
  // on or off.
  HRESULT SetPropertyActive(LONG i, VARIANT_BOOL) override { return Record("K4", nullptr, 0, i); }
  HRESULT KeyframesOperation05(LONG*) override { return Record("K5"); }
  HRESULT GetKeyframe(LONG index, IKxKeyframe** keyframe) override;
  // The interface takes the number first and the object second, while Record takes them the other
  // way round; K8 has the object first.
  HRESULT KeyframesOperation07(LONG v, IUnknown* o) override { return Record("K7", o, 0, v); }
  HRESULT InsertKeyframe(IKxKeyframe* k, LONG i) override { return Record("K8", k, 0, i); }
  HRESULT KeyframesOperation09(LONG i) override { return Record("K9", nullptr, 0, i); }
  HRESULT RemoveAllKeyframes() override { return Record("K10"); }
  HRESULT FindKeyframe(double time, IKxKeyframe** keyframe) override;
  // The second number is dropped, so only the first can be checked.
  HRESULT KeyframesOperation12(LONG a, LONG) override { return Record("K12", nullptr, 0, a); }
  HRESULT KeyframesOperation13() override { return Record("K13"); }
  HRESULT RefreshKeyframes() override { return Record("K14"); }
  // K15 and K16 keep the object and the option alike, so the order of entries in the list shows
  // whether preparing came before finishing.
  HRESULT PrepareKeyframes(IUnknown* c, LONG o) override { return Record("K15", c, 0, o); }
  HRESULT FinishKeyframes(IUnknown* c, LONG o) override { return Record("K16", c, 0, o); }
  HRESULT SetKeyframesOption(VARIANT_BOOL v) override { return Record("K17", nullptr, 0, v); }
  HRESULT GetKeyframesOption(VARIANT_BOOL*) override { return Record("K18"); }
  HRESULT KeyframesOperation19(IUnknown* o) override { return Record("K19", o); }

  // Grows with every call and is never emptied here; a test that counts calls clears it first.
  std::vector<InnerCall> calls;
  // What GetAnimationType, GetKeyframe and FindKeyframe hand out and answer.
  HRESULT answer = S_OK;
  // Null until a test sets it; the reference held here keeps the object alive as long as the
  // recorder.
  ComPtr<IKxAnimationType> type;
  // Shared by GetKeyframe and FindKeyframe: both hand out this one whatever index or time is asked
  // for, and only the recorded value or time tells them apart.
  ComPtr<IKxKeyframe> keyframe;

 private:
  RecordingTrack() = default;
  ~RecordingTrack() = default;
  // The defaults let a slot without arguments pass just its name. It always returns S_OK, which is
  // why the inline operations can return its result directly.
  HRESULT Record(const char* slot, IUnknown* object = nullptr, double time = 0, LONG value = 0);

  // Starts at 1 for the reference that Make hands to its ComPtr; starting at 0 would leave that
  // reference uncounted.
  std::atomic<ULONG> refs_{1};
};

// Stands in for the generic environment behind the wrapper. Slot names carry the position in the
// interface, E1 to E30, so a test can build the expected name from a number.
class RecordingEnvironment final : public IKxAnimationEnvironment {
 public:
  static ComPtr<RecordingEnvironment> Make();

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;

  HRESULT GetAnimationType(IKxAnimationType** type) override;
  // Records the pointer as received, null included, which is how a test sees what the wrapper's
  // type conversion produced.
  HRESULT SetAnimationType(IKxAnimationType* t) override { return Record("E2", t); }
  HRESULT GetTrackSelection(IObjectArray**) override { return Record("E3"); }
  HRESULT SetTrackSelection(IObjectArray* s) override { return Record("E4", s); }
  HRESULT GetSelectionOption(LONG*) override { return Record("E5"); }
  HRESULT SetSelectionOption(LONG v) override { return Record("E6", v); }
  HRESULT EnvironmentOperation07() override { return Record("E7"); }
  HRESULT EnvironmentOperation08() override { return Record("E8"); }
  HRESULT GetDoubleSetting(double*) override { return Record("E9"); }
  // The number is not recorded; only the slot can be checked. The same holds for the interval in
  // E16.
  HRESULT SetDoubleSetting(double) override { return Record("E10"); }
  HRESULT EnvironmentOperation11() override { return Record("E11"); }
  HRESULT EnvironmentOperation12() override { return Record("E12"); }
  HRESULT GetFlagSetting(VARIANT_BOOL*) override { return Record("E13"); }
  // The flag is an integer type, so this picks the LONG overload of Record, and VARIANT_TRUE
  // appears as -1.
  HRESULT SetFlagSetting(VARIANT_BOOL v) override { return Record("E14", v); }
  HRESULT GetIntervalSetting(double*, double*) override { return Record("E15"); }
  HRESULT SetIntervalSetting(double, double) override { return Record("E16"); }
  HRESULT EnvironmentOperation17() override { return Record("E17"); }
  HRESULT EnvironmentOperation18() override { return Record("E18"); }
  HRESULT EnvironmentOperation19() override { return Record("E19"); }
  HRESULT EnvironmentOperation20() override { return Record("E20"); }
  HRESULT EnvironmentOperation21() override { return Record("E21"); }
  HRESULT EnvironmentOperation22() override { return Record("E22"); }
  HRESULT GetSecondFlagSetting(VARIANT_BOOL*) override { return Record("E23"); }
  HRESULT SetSecondFlagSetting(VARIANT_BOOL v) override { return Record("E24", v); }
  HRESULT GetCountSetting(LONG*) override { return Record("E25"); }
  HRESULT SetCountSetting(LONG v) override { return Record("E26", v); }
  HRESULT EnvironmentOperation27() override { return Record("E27"); }
  HRESULT EnvironmentOperation28() override { return Record("E28"); }
  // This slot and the next are recorded like the others, so that a wrapper forwarding them would
  // leave an entry.
  HRESULT EnvironmentOperation29() override { return Record("E29"); }
  HRESULT EnvironmentOperation30() override { return Record("E30"); }

  std::vector<InnerCall> calls;
  // Returned by GetAnimationType alone; the other operations give S_OK whatever is set here.
  HRESULT answer = S_OK;
  ComPtr<IKxAnimationType> type;  // what GetAnimationType hands out

 private:
  RecordingEnvironment() = default;
  ~RecordingEnvironment() = default;
  // Also serves the slots without arguments, through the null default; the overload below has no
  // default, so a call with just a name is not ambiguous.
  HRESULT Record(const char* slot, IUnknown* object = nullptr);
  HRESULT Record(const char* slot, LONG value);

  std::atomic<ULONG> refs_{1};
};

}  // namespace tracks_test
