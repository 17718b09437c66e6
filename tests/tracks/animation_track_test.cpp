// AnimationTrack, the library's wrapper of a generic track: each of its operations reaches
// the generic slot it names (checked against a generic track that records its calls), the
// 3D conversions of types, keyframes and containers, the swap of the wrapped track, and
// the persistence answers.
#include "recording_inner.h"
#include "tracks_support.h"

#include <cmath>
#include <functional>

namespace tracks_test {
namespace {

// Puts a wrapper over a recording track, so that a call on the wrapper can be checked by the slot,
// object, time and value that arrive underneath.
class TrackWrapper : public test_support::RegistryTest {
 protected:
  // The base class sets up its registry before any object is created, and SetInnerTrack replaces
  // whatever track the new wrapper starts with, so the tests see only calls that reach the
  // recorder.
  void SetUp() override {
    RegistryTest::SetUp();
    track = Make<IAnimationTrack>(CLSID_AnimationTrack);
    inner = RecordingTrack::Make();
    ASSERT_TRUE(track);
    ASSERT_EQ(com_query<IAnimationTrackPriv>(track.get())->SetInnerTrack(inner.get()), S_OK);
  }
  // Undoes SetUp in reverse: both objects are let go while the registry of the base class is still
  // in place.
  void TearDown() override {
    track = nullptr;
    inner = nullptr;
    RegistryTest::TearDown();
  }
  // With no call recorded this returns a placeholder whose slot matches no expected name, so a
  // check fails instead of reading the back of an empty vector. The reference into calls holds
  // only until the list changes, so read it before the next call.
  const InnerCall& Last() const {
    static const InnerCall none{"none"};
    return inner->calls.empty() ? none : inner->calls.back();
  }

  // The wrapper under test, addressed through its 3D face.
  ComPtr<IAnimationTrack> track;
  // Kept as its concrete class because the tests set its answer, type and keyframe and read its
  // calls.
  ComPtr<RecordingTrack> inner;
};

// One row of the forwarding table. The arguments in call are mostly null or zero, because the
// table checks only which slot is reached; how arguments are converted is tested further down.
struct Route {
  // Used only in failure messages, to tell which row went wrong.
  const char* operation;
  std::function<HRESULT(IAnimationTrack*)> call;
  // The name the recorder gives the slot: T for the generic track face and K for its keyframes
  // face, followed by the slot number, so TrackOperation05 is T5 and KeyframesOperation09 is K9.
  const char* slot;
};

// IAnimationTrack's 40 operations, in slot order, and the generic slot each reaches.
const Route kRoutes[] = {
    {"GetActiveProperties",
     [](IAnimationTrack* t) {
       ComPtr<ILongArray> l;
       return t->GetActiveProperties(l.put());
     },
     "K1"},
    {"SetActiveProperties", [](IAnimationTrack* t) { return t->SetActiveProperties(nullptr); },
     "K2"},
    {"GetPropertyActive",
     [](IAnimationTrack* t) {
       // The value is never read; the row passes on the result code and the recorded slot.
       VARIANT_BOOL v;
       return t->GetPropertyActive(1, &v);
     },
     "K3"},
    {"SetPropertyActive", [](IAnimationTrack* t) { return t->SetPropertyActive(1, 0); }, "K4"},
    {"GetName",
     [](IAnimationTrack* t) {
       BString n;
       return t->GetName(&n);
     },
     "T1"},
    {"SetName", [](IAnimationTrack* t) { return t->SetName(nullptr); }, "T2"},
    {"GetAnimationType",
     [](IAnimationTrack* t) {
       // The recorder holds no type at this point, so the wrapper has nothing to convert and still
       // has to answer S_OK. The keyframe rows work the same way with an empty keyframe.
       ComPtr<IAnimationType> y;
       return t->GetAnimationType(y.put());
     },
     "T3"},
    {"SetAnimationType", [](IAnimationTrack* t) { return t->SetAnimationType(nullptr); }, "T4"},
    {"KeyframesOperation05",
     [](IAnimationTrack* t) {
       LONG v;
       return t->KeyframesOperation05(&v);
     },
     "K5"},
    {"GetKeyframe",
     [](IAnimationTrack* t) {
       ComPtr<IKeyframe> k;
       return t->GetKeyframe(0, k.put());
     },
     "K6"},
    {"TrackOperation05", [](IAnimationTrack* t) { return t->TrackOperation05(); }, "T5"},
    {"TrackOperation06", [](IAnimationTrack* t) { return t->TrackOperation06(); }, "T6"},
    {"TrackOperation07", [](IAnimationTrack* t) { return t->TrackOperation07(); }, "T7"},
    {"TrackOperation08", [](IAnimationTrack* t) { return t->TrackOperation08(); }, "T8"},
    {"TrackOperation09", [](IAnimationTrack* t) { return t->TrackOperation09(); }, "T9"},
    {"TrackOperation10", [](IAnimationTrack* t) { return t->TrackOperation10(); }, "T10"},
    {"GetIsEnabled",
     [](IAnimationTrack* t) {
       VARIANT_BOOL v;
       return t->GetIsEnabled(&v);
     },
     "T11"},
    {"SetIsEnabled", [](IAnimationTrack* t) { return t->SetIsEnabled(0); }, "T12"},
    {"SetKeyframesOption", [](IAnimationTrack* t) { return t->SetKeyframesOption(0); }, "K17"},
    {"GetKeyframesOption",
     [](IAnimationTrack* t) {
       // K17 and K18 sit between T12 and T13 because the wrapper's order mixes the two generic
       // faces. A slot therefore cannot be worked out from a row's position.
       VARIANT_BOOL v;
       return t->GetKeyframesOption(&v);
     },
     "K18"},
    {"SetUsesDefaultCamera", [](IAnimationTrack* t) { return t->SetUsesDefaultCamera(0); }, "T13"},
    {"GetUsesDefaultCamera",
     [](IAnimationTrack* t) {
       VARIANT_BOOL v;
       return t->GetUsesDefaultCamera(&v);
     },
     "T14"},
    {"TrackOperation15", [](IAnimationTrack* t) { return t->TrackOperation15(); }, "T15"},
    {"TrackOperation16", [](IAnimationTrack* t) { return t->TrackOperation16(); }, "T16"},
    {"IsObjectAttached",
     [](IAnimationTrack* t) {
       VARIANT_BOOL v;
       return t->IsObjectAttached(nullptr, &v);
     },
     "T17"},
    {"TrackOperation18", [](IAnimationTrack* t) { return t->TrackOperation18(); }, "T18"},
    {"AttachObject", [](IAnimationTrack* t) { return t->AttachObject(nullptr); }, "T19"},
    {"TrackOperation20", [](IAnimationTrack* t) { return t->TrackOperation20(); }, "T20"},
    {"TrackOperation21", [](IAnimationTrack* t) { return t->TrackOperation21(); }, "T21"},
    {"TrackOperation22", [](IAnimationTrack* t) { return t->TrackOperation22(nullptr); }, "T22"},
    {"InsertKeyframe", [](IAnimationTrack* t) { return t->InsertKeyframe(nullptr, -1); }, "K8"},
    {"KeyframesOperation09", [](IAnimationTrack* t) { return t->KeyframesOperation09(0); }, "K9"},
    {"RemoveAllKeyframes", [](IAnimationTrack* t) { return t->RemoveAllKeyframes(); }, "K10"},
    {"FindKeyframe",
     [](IAnimationTrack* t) {
       ComPtr<IKeyframe> k;
       return t->FindKeyframe(1, k.put());
     },
     "K11"},
    {"KeyframesOperation12", [](IAnimationTrack* t) { return t->KeyframesOperation12(0, 1); },
     "K12"},
    {"KeyframesOperation13", [](IAnimationTrack* t) { return t->KeyframesOperation13(); }, "K13"},
    {"RefreshKeyframes", [](IAnimationTrack* t) { return t->RefreshKeyframes(); }, "K14"},
    {"PrepareKeyframes", [](IAnimationTrack* t) { return t->PrepareKeyframes(nullptr, 0); }, "K15"},
    {"FinishKeyframes", [](IAnimationTrack* t) { return t->FinishKeyframes(nullptr, 0); }, "K16"},
    {"TrackOperation23", [](IAnimationTrack* t) { return t->TrackOperation23(nullptr, 2.5); },
     "T23"},
};

// Goes through the whole table on a single wrapper, so no row may leave behind state that changes
// the result of a later one.
TEST_F(TrackWrapper, EveryOperationReachesItsGenericSlot) {
  for (const Route& route : kRoutes) {
    // Clearing before each row makes the count below exact: an operation that reached a second
    // slot as well would fail, not only one that reached none.
    inner->calls.clear();
    EXPECT_EQ(route.call(track.get()), S_OK) << route.operation;
    // This has to be an ASSERT because the next line indexes the first call. It also ends the
    // test, so the rows after such a failure are not run.
    ASSERT_EQ(inner->calls.size(), 1u) << route.operation;
    EXPECT_EQ(inner->calls[0].slot, route.slot) << route.operation;
  }
}

// The generic faces forward slot by slot; the keyframes face through a query of the
// wrapped track.
TEST_F(TrackWrapper, TheGenericFacesForwardSlotBySlot) {
  ComPtr<IKxAnimationTrack> generic = com_query<IKxAnimationTrack>(track.get());
  ComPtr<IKxAnimationTrackKeyframes> keyframes = com_query<IKxAnimationTrackKeyframes>(track.get());
  ASSERT_TRUE(generic && keyframes);
  // A point is deliberately not an animation container. It shows that these faces pass an object
  // on without querying it, unlike the 3D face. This reference also keeps the point alive once the
  // temporary is gone.
  const ComPtr<IUnknown> any = com_query<IUnknown>(MakePoint(1, 2).get());
  // T24, T25, K7 and K19 have no row in kRoutes, so this is where their forwarding is checked.
  const std::pair<std::function<HRESULT()>, const char*> calls[] = {
      {[&] { return generic->TrackOperation05(); }, "T5"},
      {[&] { return generic->TrackOperation24(); }, "T24"},
      {[&] { return generic->TrackOperation25(); }, "T25"},
      {[&] { return generic->TrackOperation22(any.get()); }, "T22"},
      {[&] { return generic->TrackOperation23(any.get(), 4); }, "T23"},
      {[&] { return keyframes->KeyframesOperation07(3, any.get()); }, "K7"},
      {[&] { return keyframes->PrepareKeyframes(any.get(), 0); }, "K15"},
      {[&] { return keyframes->FinishKeyframes(any.get(), 1); }, "K16"},
      {[&] { return keyframes->KeyframesOperation19(any.get()); }, "K19"},
  };
  for (const auto& [call, slot] : calls) {
    inner->calls.clear();
    EXPECT_EQ(call(), S_OK) << slot;
    ASSERT_EQ(inner->calls.size(), 1u) << slot;
    EXPECT_EQ(Last().slot, slot);
    // A container or object passes unchanged on the generic faces.
    if (std::string(slot) != "T5" && std::string(slot) != "T24" && std::string(slot) != "T25") {
      // The three slots excluded above take no argument, so there is no object to compare.
      EXPECT_EQ(Last().object, any.get()) << slot;
    }
  }
}

// The 3D face hands the generic track the container's IAnimationContainer, or null.
TEST_F(TrackWrapper, ContainersAreQueriedForTheAnimationContainer) {
  // The scene stands for a real container here; the builder has to live as long as the calls that
  // use its scene.
  vistaro::SceneBuilder build;
  const ComPtr<IAnimationContainer> container = com_query<IAnimationContainer>(build.scene());
  const ComPtr<IGeoPoint> notAContainer = MakePoint(0, 0);
  // The container is a parameter, so that each operation can run twice, once with the scene and
  // once with an object that is no container.
  const std::pair<std::function<HRESULT(IUnknown*)>, const char*> calls[] = {
      {[&](IUnknown* c) { return track->TrackOperation22(c); }, "T22"},
      {[&](IUnknown* c) { return track->PrepareKeyframes(c, 0); }, "K15"},
      {[&](IUnknown* c) { return track->FinishKeyframes(c, 1); }, "K16"},
      {[&](IUnknown* c) { return track->TrackOperation23(c, 7.25); }, "T23"},
  };
  for (const auto& [call, slot] : calls) {
    ASSERT_EQ(call(build.scene()), S_OK);
    EXPECT_EQ(Last().slot, slot);
    // Compares the pointer of the queried interface and not the object's identity, so that handing
    // down the scene's own pointer unqueried shows up wherever the two differ.
    EXPECT_EQ(Last().object, static_cast<IUnknown*>(container.get())) << slot;
    // A failed query is not an error for the caller: the operation still succeeds and the generic
    // track receives null.
    ASSERT_EQ(call(notAContainer.get()), S_OK);
    EXPECT_EQ(Last().object, nullptr) << slot;
  }
  // Relies on the T23 row staying last in the list, since that is the only one that passes 7.25.
  EXPECT_EQ(Last().time, 7.25);
  // A null container is accepted too, and the flag beside it still arrives.
  EXPECT_EQ(track->FinishKeyframes(nullptr, 1), S_OK);
  EXPECT_EQ(Last().value, 1);
}

TEST_F(TrackWrapper, TypesAndKeyframesAreConverted) {
  // The type: S_OK and null when the generic track has none.
  ComPtr<IAnimationType> type;
  EXPECT_EQ(track->GetAnimationType(type.put()), S_OK);
  EXPECT_FALSE(type);
  // From here the recorder has a type to hand out, so the same call must now return an object.
  inner->type = Make<IKxAnimationType>(CLSID_AnimationTypeLayer);
  ASSERT_EQ(track->GetAnimationType(type.put()), S_OK);
  // Two interface pointers to one object may differ, so both sides are reduced to IUnknown, which
  // COM keeps the same for an object.
  EXPECT_EQ(com_query<IUnknown>(type.get()), com_query<IUnknown>(inner->type.get()));
  inner->answer = E_ACCESSDENIED;
  // The variable held the layer type from the call before, so the next check also shows that a
  // failure leaves no stale type behind.
  EXPECT_EQ(track->GetAnimationType(type.put()), E_ACCESSDENIED);
  EXPECT_FALSE(type);
  inner->answer = S_OK;
  // The recorder would answer S_OK here, so the refusal comes from the wrapper's own check of the
  // pointer.
  EXPECT_EQ(track->GetAnimationType(nullptr), E_POINTER);

  ASSERT_EQ(track->SetAnimationType(Make<IAnimationType>(CLSID_AnimationTypeScene).get()), S_OK);
  // Making the type a second time gives the same object, because animation types are one per
  // thread. That is why the pointer can be compared with a fresh request.
  EXPECT_EQ(Last().object,
            static_cast<IUnknown*>(Make<IKxAnimationType>(CLSID_AnimationTypeScene).get()));

  // Keyframes: the generic one's IKeyframe, S_OK for any success of the generic call.
  ComPtr<IKxKeyframe> generic = Make<IKxKeyframe>(CLSID_LayerKeyframe);
  inner->keyframe = generic;
  // S_FALSE is a success code other than S_OK, chosen so that the checks below can tell a
  // normalised result from one passed straight through.
  inner->answer = S_FALSE;
  ComPtr<IKeyframe> keyframe;
  EXPECT_EQ(track->GetKeyframe(2, keyframe.put()), S_OK);
  EXPECT_EQ(Last().value, 2);
  EXPECT_EQ(com_query<IUnknown>(keyframe.get()), com_query<IUnknown>(generic.get()));
  EXPECT_EQ(track->FindKeyframe(0.5, keyframe.put()), S_OK);
  EXPECT_EQ(Last().time, 0.5);
  EXPECT_TRUE(keyframe);
  inner->answer = E_INVALIDARG;
  // Together with the failing answer this leaves nothing to return, so the variable filled by the
  // previous lookup must end up empty.
  inner->keyframe = nullptr;
  EXPECT_EQ(track->GetKeyframe(9, keyframe.put()), E_INVALIDARG);
  EXPECT_FALSE(keyframe);
  // The recorder still answers E_INVALIDARG, so E_POINTER shows that the null pointer is caught
  // before the generic result counts.
  EXPECT_EQ(track->GetKeyframe(0, nullptr), E_POINTER);
  EXPECT_EQ(track->FindKeyframe(0, nullptr), E_POINTER);
  inner->answer = S_OK;

  // Insertion: the keyframe's IKxKeyframe, and the index as it is.
  ASSERT_EQ(track->InsertKeyframe(com_query<IKeyframe>(generic.get()).get(), 4), S_OK);
  // The wrapper was given the IKeyframe face, yet the generic track must receive the IKxKeyframe
  // pointer of the same keyframe.
  EXPECT_EQ(Last().object, static_cast<IUnknown*>(generic.get()));
  EXPECT_EQ(Last().value, 4);
}

TEST_F(TrackWrapper, TheWrappedTrackCanBeSwapped) {
  // This raw pointer carries no reference of its own, so the fixture's track has to stay alive
  // while it is used.
  IAnimationTrackPriv* priv = com_query<IAnimationTrackPriv>(track.get()).get();
  // Release returns the count that remains, so the pair reads the number of references without
  // changing it.
  auto references = [](IUnknown* object) {
    object->AddRef();
    return object->Release();
  };
  const ULONG held = references(static_cast<IKxAnimationTrack*>(inner.get()));
  // Setting the track that is already wrapped must leave its count as it was: one more would be a
  // leak, one less an early release.
  EXPECT_EQ(priv->SetInnerTrack(inner.get()), S_OK);
  EXPECT_EQ(references(static_cast<IKxAnimationTrack*>(inner.get())), held);
  EXPECT_EQ(priv->SetInnerTrack(nullptr), E_INVALIDARG);

  ComPtr<RecordingTrack> other = RecordingTrack::Make();
  ASSERT_EQ(priv->SetInnerTrack(other.get()), S_OK);
  // The difference of one is the wrapper's reference. The fixture still holds its own, so the old
  // track can be examined after the swap.
  EXPECT_EQ(references(static_cast<IKxAnimationTrack*>(inner.get())), held - 1);
  ASSERT_EQ(track->RefreshKeyframes(), S_OK);
  EXPECT_EQ(other->calls.size(), 1u);
  // Nothing clears this list during the test, so it also shows that wrapping and swapping a track
  // record no calls on it.
  EXPECT_TRUE(inner->calls.empty());
}

// ---- Over a real generic track ----------------------------------------------------------------

TEST(TrackWrapperPersistence, TheStreamIsTheGenericTracks) {
  // Declared first so that it is destroyed last, after the objects below have been released.
  test_support::ScratchRegistry registry("tracks-persistence");
  // No inner track is set here: a new wrapper works at once over a generic track of its own, and
  // the calls below fill that one.
  ComPtr<IAnimationTrack> track = Make<IAnimationTrack>(CLSID_AnimationTrack);
  ASSERT_TRUE(track);
  ASSERT_EQ(track->SetAnimationType(Make<IAnimationType>(CLSID_AnimationTypeScene).get()), S_OK);
  ASSERT_EQ(track->SetName(BString(u"Dusk").get()), S_OK);
  ComPtr<IKeyframe> keyframe = Make<IKeyframe>(CLSID_SceneKeyframe);
  keyframe->SetTimeStamp(3);
  ASSERT_EQ(track->InsertKeyframe(keyframe.get(), -1), S_OK);

  ComPtr<IPersistStream> persist = com_query<IPersistStream>(track.get());
  CLSID clsid{};
  ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
  // The stream names the generic class, so loading the record creates a generic track and not a
  // wrapper.
  EXPECT_EQ(clsid, CLSID_GenericAnimationTrack);
  // S_OK means there are unsaved changes and S_FALSE that there are none. Saving with TRUE clears
  // the mark, which the check after the save confirms.
  EXPECT_EQ(persist->IsDirty(), S_OK);
  // A document record of the track comes back as a generic track holding the same.
  ComPtr<IStream> stream = MemoryStream();
  ASSERT_EQ(SaveObject(track.get(), stream.get(), TRUE), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  // Writing left the position at the end of the record, so without this the load would find
  // nothing to read.
  stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
  ComPtr<IKxAnimationTrack> loaded;
  ASSERT_EQ(LoadObject(loaded.put_void(), IID_IKxAnimationTrack, stream.get(), nullptr), S_OK);
  ASSERT_TRUE(loaded);
  // The loaded track has only the generic faces, so a second wrapper is put around it to read the
  // name and keyframe back in the 3D form.
  ComPtr<IAnimationTrack> wrapped = Make<IAnimationTrack>(CLSID_AnimationTrack);
  ASSERT_EQ(com_query<IAnimationTrackPriv>(wrapped.get())->SetInnerTrack(loaded.get()), S_OK);
  BString name;
  ASSERT_EQ(wrapped->GetName(&name), S_OK);
  EXPECT_EQ(std::u16string(name.get()), u"Dusk");
  ComPtr<IKeyframe> found;
  // Looks for the time stamp of 3 given to the keyframe before saving, which shows that the
  // keyframes came back along with the name.
  EXPECT_EQ(wrapped->FindKeyframe(3, found.put()), S_OK);
  EXPECT_TRUE(found);
  ULARGE_INTEGER size{};
  EXPECT_EQ(persist->GetSizeMax(&size), S_OK);

  ComPtr<IDocumentVersionSupport> versions = com_query<IDocumentVersionSupport>(track.get());
  // Starts as false, so the true expected below has to come from the call.
  VARIANT_BOOL supported = VARIANT_FALSE;
  EXPECT_EQ(versions->SupportsDocumentVersion(1, &supported), S_OK);
  EXPECT_EQ(supported, VARIANT_TRUE);
  EXPECT_EQ(versions->SupportsDocumentVersion(1, nullptr), E_POINTER);
  EXPECT_EQ(versions->GetObjectForDocumentVersion(1, nullptr), E_POINTER);
}

// A wrapped object that lacks the keyframes, persistence or version interfaces: those
// operations report E_NOINTERFACE.
TEST(TrackWrapperPersistence, AnInnerTrackWithoutTheInterfaces) {
  test_support::ScratchRegistry registry("tracks-inner");
  ComPtr<IAnimationTrack> track = Make<IAnimationTrack>(CLSID_AnimationTrack);
  ComPtr<RecordingTrack> inner = RecordingTrack::Make();
  ASSERT_EQ(com_query<IAnimationTrackPriv>(track.get())->SetInnerTrack(inner.get()), S_OK);
  // The wrapper itself offers IPersistStream whatever it wraps, so the query succeeds and the lack
  // shows only in the result of the call.
  EXPECT_EQ(com_query<IPersistStream>(track.get())->IsDirty(), E_NOINTERFACE);
  VARIANT_BOOL supported = VARIANT_FALSE;
  EXPECT_EQ(com_query<IDocumentVersionSupport>(track.get())->SupportsDocumentVersion(1, &supported),
            E_NOINTERFACE);
}

}  // namespace
}  // namespace tracks_test
