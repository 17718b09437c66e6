/*
 * Creates the objects that the animation tests work on and reads their state back as plain numbers
 * and vectors. The readers build on each other: TimesIn walks the result of KeyframesIn, which
 * takes its length from KeyframeCount, and both reach the track through KeyframesOf. Checks in the
 * helpers use EXPECT macros, so a failure is reported while the helper still returns a value.
 * Saved, SavedBytes and LoadInto carry an object through a memory stream. Recording keyframes
 * write the calls they receive into a shared Journal, and HostScene builds a small scene.
 */
#include "kxanimation_support.h"

#include "platform/memstream.h"
#include "stratix/interfaces/camera.h"

#include <cmath>

namespace kx_test {

// A null type gives a track on which no type has been set.
ComPtr<IKxAnimationTrack> NewTrack(IKxAnimationType* type) {
  ComPtr<IKxAnimationTrack> track = Make<IKxAnimationTrack>(CLSID_GenericAnimationTrack);
  if (track && type) {
    EXPECT_EQ(track->SetAnimationType(type), S_OK);
  }
  return track;
}

ComPtr<IKxAnimationEnvironment> NewEnvironment() {
  return Make<IKxAnimationEnvironment>(CLSID_GenericAnimationEnvironment);
}

ComPtr<IKxAnimationPlayer> NewPlayer() {
  return Make<IKxAnimationPlayer>(CLSID_GenericAnimationPlayer);
}

// Accepts any interface of the track. The helpers below use the result without testing it, so the
// object passed in has to be a track.
ComPtr<IKxAnimationTrackKeyframes> KeyframesOf(IUnknown* track) {
  ComPtr<IKxAnimationTrackKeyframes> keyframes = com_query<IKxAnimationTrackKeyframes>(track);
  EXPECT_TRUE(keyframes);
  return keyframes;
}

ComPtr<IKxAnimationContainerBinding> BindingOf(IUnknown* object) {
  ComPtr<IKxAnimationContainerBinding> binding = com_query<IKxAnimationContainerBinding>(object);
  EXPECT_TRUE(binding);
  return binding;
}

ComPtr<IKxAnimationType> CameraType() { return Make<IKxAnimationType>(CLSID_AnimationTypeCamera); }
ComPtr<IKxAnimationType> LayerType() { return Make<IKxAnimationType>(CLSID_AnimationTypeLayer); }
ComPtr<IKxAnimationType> SceneType() { return Make<IKxAnimationType>(CLSID_AnimationTypeScene); }

namespace {
// Shared by the three keyframe makers below. Returns null if the class cannot be created, so a
// caller that needs the keyframe should check it.
ComPtr<IKxKeyframe> KeyframeAt(REFCLSID clsid, double time) {
  ComPtr<IKxKeyframe> keyframe = Make<IKxKeyframe>(clsid);
  if (keyframe) {
    EXPECT_EQ(keyframe->SetTimeStamp(time), S_OK);
  }
  return keyframe;
}
}  // namespace

ComPtr<IKxKeyframe> CameraKeyframe(double time) { return KeyframeAt(CLSID_Bookmark3D, time); }
ComPtr<IKxKeyframe> LayerKeyframe(double time) { return KeyframeAt(CLSID_LayerKeyframe, time); }
ComPtr<IKxKeyframe> SceneKeyframe(double time) { return KeyframeAt(CLSID_SceneKeyframe, time); }

LONG KeyframeCount(IUnknown* track) {
  // Stays -1 if the call writes nothing, which no real count can be, and makes the loop in
  // KeyframesIn run zero times.
  LONG count = -1;
  EXPECT_EQ(KeyframesOf(track)->KeyframesOperation05(&count), S_OK);
  return count;
}

std::vector<ComPtr<IKxKeyframe>> KeyframesIn(IUnknown* track) {
  std::vector<ComPtr<IKxKeyframe>> keyframes;
  const LONG count = KeyframeCount(track);
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IKxKeyframe> keyframe;
    EXPECT_EQ(KeyframesOf(track)->GetKeyframe(i, keyframe.put()), S_OK);
    // Added even when the read failed, so positions in the vector match the indices in the track.
    keyframes.push_back(keyframe);
  }
  return keyframes;
}

std::vector<double> TimesIn(IUnknown* track) {
  std::vector<double> times;
  for (const ComPtr<IKxKeyframe>& keyframe : KeyframesIn(track)) {
    // NaN equals nothing, not even itself, so a time that could not be read never matches an
    // expected one.
    double time = std::nan("");
    keyframe->GetTimeStamp(&time);
    times.push_back(time);
  }
  return times;
}

VARIANT_BOOL Attached(IKxAnimationTrack* track, IUnknown* object) {
  // Neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a call that leaves the output untouched
  // does not pass for an answer.
  VARIANT_BOOL attached = 7;
  EXPECT_EQ(track->IsObjectAttached(object, &attached), S_OK);
  return attached;
}

std::vector<LONG> ActiveIn(IUnknown* track) {
  ComPtr<ILongArray> list;
  EXPECT_EQ(KeyframesOf(track)->GetActiveProperties(list.put()), S_OK);
  return Elements(list.get());
}

ComPtr<IStream> Saved(IUnknown* object) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateMemoryStream(stream.put()), S_OK);
  ComPtr<IPersistStream> persist = com_query<IPersistStream>(object);
  EXPECT_TRUE(persist);
  // Returns null when the object cannot be saved or there is no stream; SavedBytes turns that into
  // an empty vector.
  if (!persist || !stream) return {};
  EXPECT_EQ(persist->Save(stream.get(), TRUE), S_OK);
  // Saving leaves the position at the end. Without the rewind, whoever reads the stream next would
  // find no data.
  stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
  return stream;
}

ByteVector SavedBytes(IUnknown* object) {
  ComPtr<IStream> stream = Saved(object);
  return stream ? StreamBytes(stream.get()) : ByteVector{};
}

// Returns the result of Load unchecked, so a test can feed in damaged bytes and expect a
// particular error. E_FAIL can also mean that the object has no IPersistStream or that no stream
// was made.
HRESULT LoadInto(IUnknown* object, const ByteVector& bytes) {
  ComPtr<IPersistStream> persist = com_query<IPersistStream>(object);
  ComPtr<IStream> stream = MemoryStream(bytes);
  if (!persist || !stream) return E_FAIL;
  return persist->Load(stream.get());
}

// ---- Recording keyframes ------------------------------------------------------------------

namespace {

// A keyframe that computes nothing. It keeps its type and time stamp, notes each Interpolate and
// RefreshObject call in the journal, and gives fixed answers to everything else.
class Recording final : public test_support::TestObject<IKxKeyframe> {
 public:
  Recording(IKxAnimationType* type, double time, Journal& journal)
      : type_(type), time_(time), journal_(journal) {}

  // The comma operator sets the output first and then yields S_OK as the return value; the other
  // one-line getters work the same way.
  HRESULT GetName(BSTR* name) override { return *name = nullptr, S_OK; }
  HRESULT SetName(BSTR) override { return S_OK; }
  HRESULT GetActiveProperties(ILongArray**) override { return E_NOTIMPL; }
  HRESULT SetActiveProperties(ILongArray*) override { return E_NOTIMPL; }
  HRESULT GetPropertyActive(LONG, VARIANT_BOOL* active) override {
    // Every property counts as active, so a caller that skips inactive properties still reaches
    // Interpolate.
    return *active = VARIANT_TRUE, S_OK;
  }
  HRESULT SetPropertyActive(LONG, VARIANT_BOOL) override { return S_OK; }
  HRESULT GetPropertyValue(LONG, VARIANT*) override { return S_FALSE; }
  HRESULT SetPropertyValue(LONG, VARIANT) override { return S_OK; }
  HRESULT SetTimeStamp(double time) override { return time_ = time, S_OK; }
  HRESULT GetTimeStamp(double* time) override { return *time = time_, S_OK; }
  HRESULT GetAnimationType(IKxAnimationType** type) override { return type_.copy_to(type); }
  HRESULT ApplyToObject(IUnknown*, VARIANT) override { return S_OK; }
  HRESULT CaptureFromObject(IUnknown*, VARIANT) override { return S_OK; }
  HRESULT Interpolate(IUnknown*, IUnknown*, VARIANT object, LONG property, double time,
                      IUnknown* next, IUnknown* before, IUnknown* after) override {
    // The object is noted only for VT_UNKNOWN. For any other type punkVal would read unrelated
    // bytes of the union, so null is recorded instead.
    journal_.interpolations.push_back({this, property, time, next, before, after,
                                       object.vt == VT_UNKNOWN ? object.punkVal : nullptr});
    return S_OK;
  }
  HRESULT GetObjectChanged(VARIANT_BOOL* changed) override {
    return *changed = VARIANT_FALSE, S_OK;
  }
  HRESULT RefreshObject(IUnknown*, VARIANT) override {
    journal_.refreshes.push_back(this);
    return S_OK;
  }

 private:
  ComPtr<IKxAnimationType> type_;
  double time_;
  // A reference, so the journal has to outlive the keyframe. Several keyframes can share one
  // journal, which then shows the order of calls across them.
  Journal& journal_;
};

}  // namespace

ComPtr<IKxKeyframe> RecordingKeyframe(IKxAnimationType* type, double time, Journal& journal) {
  return ComPtr<IKxKeyframe>::adopt(new Recording(type, time, journal));
}

// ---- The host scene -------------------------------------------------------------------------

void HostScene::SetUp() {
  ASSERT_TRUE(build);
  main = build.Viewer(u"Main");
  second = build.Viewer(u"Second");
  a = build.Layer(u"A");
  b = build.Layer(u"B");
  g = build.Group(u"G");
  // Layer C goes inside group G, so the group has to be created first.
  c = build.Layer(u"C", g.get());
  ASSERT_TRUE(main && second && a && b && g && c);
}

// Returns the camera as IUnknown, the form in which two references can be compared for being the
// same object.
ComPtr<IUnknown> HostScene::CameraOf(IHostViewer* viewer) const {
  ComPtr<ICamera> camera;
  EXPECT_EQ(viewer->GetCamera(camera.put()), S_OK);
  return com_query<IUnknown>(camera.get());
}

}  // namespace kx_test
