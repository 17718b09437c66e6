// VwAnimationEnvironment, the library's per-thread environment: one object per thread
// answering both 3D interfaces with one pointer, each operation reaching its generic slot
// (checked against a generic environment that records its calls), positions 29 and 30
// answered without the generic environment, the type conversion, and the persistence
// answers.
#include "recording_inner.h"
#include "tracks_support.h"

#include <functional>
#include <thread>

// Declared by hand; the thread test calls it to have the library drop that thread's environment.
extern "C" HRESULT DllCanUnloadNow();  // libstratix.so

namespace tracks_test {
namespace {

// Asks for the class as any client would; repeated calls on one thread yield the same object. A
// failure is recorded with EXPECT, since ASSERT cannot be used in a function that returns a value,
// so callers check the pointer themselves.
ComPtr<IUnknown> ThreadEnvironment() {
  ComPtr<IUnknown> environment;
  EXPECT_EQ(ObCreateInstance(CLSID_VwAnimationEnvironment, nullptr, CLSCTX_ALL, IID_IUnknown,
                             environment.put_void()),
            S_OK);
  return environment;
}

TEST(EnvironmentWrapper, OnePerThread) {
  test_support::ScratchRegistry registry("environment-threads");
  ComPtr<IUnknown> first = ThreadEnvironment(), second = ThreadEnvironment();
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  // A bare address without a reference: it is compared after the thread has ended and must never
  // be dereferenced.
  IUnknown* other = nullptr;
  std::thread([&] {
    ComPtr<IUnknown> there = ThreadEnvironment(), again = ThreadEnvironment();
    other = there.get();
    EXPECT_EQ(again, there);
    // Both references must go before DllCanUnloadNow, because an environment still held is not
    // unused and would stay.
    there = nullptr;
    again = nullptr;
    DllCanUnloadNow();  // releases this thread's unused singletons
  }).join();
  // The first environment is held all along, so its address cannot have been reused for the other
  // thread's object and the comparison is meaningful.
  EXPECT_NE(first.get(), other);

  // One interface pointer for both 3D interfaces.
  ComPtr<IVwAnimationEnvironment> one = com_query<IVwAnimationEnvironment>(first.get());
  ComPtr<IVwAnimationEnvironment2> two = com_query<IVwAnimationEnvironment2>(first.get());
  ASSERT_TRUE(one && two);
  // Compared as void pointers, since a comparison of the typed ones could adjust them and hide a
  // difference.
  EXPECT_EQ(static_cast<void*>(one.get()), static_cast<void*>(two.get()));
  // No aggregation of the singleton.
  ComPtr<IUnknown> aggregated;
  // A non-null outer object requests aggregation. A shared object cannot belong to one outer
  // object, so creation is refused.
  EXPECT_EQ(ObCreateInstance(CLSID_VwAnimationEnvironment, first.get(), CLSCTX_ALL, IID_IUnknown,
                             aggregated.put_void()),
            CLASS_E_NOAGGREGATION);
}

// Puts a recording object behind the thread's environment, so tests can see which generic slot
// each wrapper call reaches. The environment outlives each test, so whatever is put in must be
// replaced afterwards.
class EnvironmentRoutes : public test_support::RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    environment = ThreadEnvironment();
    ASSERT_TRUE(environment);
    priv = com_query<IAnimationEnvironmentPriv>(environment.get());
    inner = RecordingEnvironment::Make();
    ASSERT_EQ(priv->SetInnerEnvironment(inner.get()), S_OK);
  }
  void TearDown() override {
    // The thread's environment goes on: give it a generic environment again.
    if (priv)
      priv->SetInnerEnvironment(
          Make<IKxAnimationEnvironment>(CLSID_GenericAnimationEnvironment).get());
    // The references are dropped before the base class's tear-down, once the real generic
    // environment is back in place.
    priv = nullptr;
    environment = nullptr;
    inner = nullptr;
    RegistryTest::TearDown();
  }
  // The slot of the latest call, or "none" when nothing was recorded, so a call that is not
  // forwarded gives a readable mismatch.
  std::string Slot() const { return inner->calls.empty() ? "none" : inner->calls.back().slot; }

  ComPtr<IUnknown> environment;
  ComPtr<IAnimationEnvironmentPriv> priv;
  ComPtr<RecordingEnvironment> inner;
};

TEST_F(EnvironmentRoutes, TheGenericFaceForwardsAllButTheLastTwo) {
  ComPtr<IKxAnimationEnvironment> generic = com_query<IKxAnimationEnvironment>(environment.get());
  ASSERT_TRUE(generic);
  IKxAnimationEnvironment* e = generic.get();
  double d = 0;
  VARIANT_BOOL f = 0;
  LONG l = 0;
  ComPtr<IObjectArray> list;
  ComPtr<IKxAnimationType> type;
  // The order is the test: the entry at index n must reach slot n + 1, so the first expects "E1"
  // and the last "E28". An entry moved or left out shifts every expectation after it.
  const std::function<HRESULT()> calls[] = {
      [&] { return e->GetAnimationType(type.put()); },
      [&] { return e->SetAnimationType(nullptr); },
      [&] { return e->GetTrackSelection(list.put()); },
      [&] { return e->SetTrackSelection(nullptr); },
      [&] { return e->GetSelectionOption(&l); },
      [&] { return e->SetSelectionOption(0); },
      [&] { return e->EnvironmentOperation07(); },
      [&] { return e->EnvironmentOperation08(); },
      [&] { return e->GetDoubleSetting(&d); },
      [&] { return e->SetDoubleSetting(1); },
      [&] { return e->EnvironmentOperation11(); },
      [&] { return e->EnvironmentOperation12(); },
      [&] { return e->GetFlagSetting(&f); },
      [&] { return e->SetFlagSetting(0); },
      [&] { return e->GetIntervalSetting(&d, &d); },
      [&] { return e->SetIntervalSetting(0, 1); },
      [&] { return e->EnvironmentOperation17(); },
      [&] { return e->EnvironmentOperation18(); },
      [&] { return e->EnvironmentOperation19(); },
      [&] { return e->EnvironmentOperation20(); },
      [&] { return e->EnvironmentOperation21(); },
      [&] { return e->EnvironmentOperation22(); },
      [&] { return e->GetSecondFlagSetting(&f); },
      [&] { return e->SetSecondFlagSetting(0); },
      [&] { return e->GetCountSetting(&l); },
      [&] { return e->SetCountSetting(1); },
      [&] { return e->EnvironmentOperation27(); },
      [&] { return e->EnvironmentOperation28(); },
  };
  int position = 1;
  for (const auto& call : calls) {
    // Cleared before each call so that a size of 1 proves exactly one forwarded call, with no
    // second slot touched on the way.
    inner->calls.clear();
    EXPECT_EQ(call(), S_OK) << position;
    ASSERT_EQ(inner->calls.size(), 1u) << position;
    EXPECT_EQ(Slot(), "E" + std::to_string(position));
    ++position;
  }
  inner->calls.clear();
  inner->answer = E_ACCESSDENIED;  // would show if they were forwarded
  EXPECT_EQ(e->EnvironmentOperation29(), S_OK);
  EXPECT_EQ(e->EnvironmentOperation30(), S_OK);
  // The empty record is the proof that both were answered by the wrapper itself.
  EXPECT_TRUE(inner->calls.empty());
}

TEST_F(EnvironmentRoutes, TheSceneFaceReachesTheGenericSlots) {
  ComPtr<IVwAnimationEnvironment2> vw = com_query<IVwAnimationEnvironment2>(environment.get());
  IVwAnimationEnvironment2* e = vw.get();
  double d = 0;
  VARIANT_BOOL f = 0;
  LONG l = 0;
  ComPtr<IObjectArray> list;
  // Each call is paired with its generic slot, because this list has gaps and its order alone does
  // not give the number: GetFlagSetting follows SetDoubleSetting but reaches 13, not 11.
  // GetAnimationType is left out here and tested with the type conversion.
  const std::pair<std::function<HRESULT()>, int> calls[] = {
      {[&] { return e->SetAnimationType(nullptr); }, 2},
      {[&] { return e->GetTrackSelection(list.put()); }, 3},
      {[&] { return e->SetTrackSelection(nullptr); }, 4},
      {[&] { return e->GetSelectionOption(&l); }, 5},
      {[&] { return e->SetSelectionOption(0); }, 6},
      {[&] { return e->EnvironmentOperation07(); }, 7},
      {[&] { return e->EnvironmentOperation08(); }, 8},
      {[&] { return e->GetDoubleSetting(&d); }, 9},
      {[&] { return e->SetDoubleSetting(1); }, 10},
      {[&] { return e->GetFlagSetting(&f); }, 13},
      {[&] { return e->SetFlagSetting(0); }, 14},
      {[&] { return e->GetIntervalSetting(&d, &d); }, 15},
      {[&] { return e->SetIntervalSetting(0, 1); }, 16},
      {[&] { return e->EnvironmentOperation19(); }, 19},
      {[&] { return e->EnvironmentOperation20(); }, 20},
      {[&] { return e->EnvironmentOperation21(); }, 21},
      {[&] { return e->EnvironmentOperation22(); }, 22},
      {[&] { return e->GetSecondFlagSetting(&f); }, 23},
      {[&] { return e->SetSecondFlagSetting(0); }, 24},
      {[&] { return e->GetCountSetting(&l); }, 25},
      {[&] { return e->SetCountSetting(1); }, 26},
  };
  for (const auto& [call, position] : calls) {
    // Without this, a call that forwarded nothing could be judged by the slot of the call before
    // it.
    inner->calls.clear();
    EXPECT_EQ(call(), S_OK) << position;
    EXPECT_EQ(Slot(), "E" + std::to_string(position));
  }
}

TEST_F(EnvironmentRoutes, TheTypeIsConverted) {
  ComPtr<IVwAnimationEnvironment> vw = com_query<IVwAnimationEnvironment>(environment.get());
  // No type, or one without the 3D face: E_FAIL and the out-argument untouched.
  IAnimationType* untouched = reinterpret_cast<IAnimationType*>(0x10);
  IAnimationType* type = untouched;
  // The recorder still has no type and answers S_OK, so the failure comes from the wrapper.
  EXPECT_EQ(vw->GetAnimationType(&type), E_FAIL);
  EXPECT_EQ(type, untouched);
  inner->answer = E_ACCESSDENIED;
  // A failure of the generic environment is passed on unchanged instead of becoming E_FAIL.
  EXPECT_EQ(vw->GetAnimationType(&type), E_ACCESSDENIED);
  EXPECT_EQ(type, untouched);
  inner->answer = S_OK;
  EXPECT_EQ(vw->GetAnimationType(nullptr), E_POINTER);

  inner->type = Make<IKxAnimationType>(CLSID_AnimationTypeCamera);
  ComPtr<IAnimationType> camera;
  ASSERT_EQ(vw->GetAnimationType(camera.put()), S_OK);
  // The two pointers are different interfaces of one object, so identity is compared through
  // IUnknown.
  EXPECT_EQ(com_query<IUnknown>(camera.get()), com_query<IUnknown>(inner->type.get()));
  ASSERT_EQ(vw->SetAnimationType(camera.get()), S_OK);
  // On the way in the conversion is undone: the generic slot receives the type's generic
  // interface, the very pointer held by the recorder.
  EXPECT_EQ(inner->calls.back().object, static_cast<IUnknown*>(inner->type.get()));
  // A point is a COM object but no animation type. The wrapper finds no generic type interface on
  // it, forwards null and still succeeds. The cast is usable only because QueryInterface sits in
  // the same place in every COM interface.
  ASSERT_EQ(vw->SetAnimationType(reinterpret_cast<IAnimationType*>(MakePoint(0, 0).get())), S_OK);
  EXPECT_EQ(inner->calls.back().object, nullptr);

  // Null is refused; the wrapper must always have a generic environment behind it.
  EXPECT_EQ(priv->SetInnerEnvironment(nullptr), E_FAIL);
  EXPECT_EQ(priv->SetInnerEnvironment(inner.get()), S_OK);
}

// Over a real generic environment.
TEST(EnvironmentWrapperSettings, BothFacesShareTheGenericSettings) {
  test_support::ScratchRegistry registry("environment-settings");
  // This uses the same thread's environment as the routing tests, and so depends on their TearDown
  // having put a real generic environment back.
  ComPtr<IUnknown> environment = ThreadEnvironment();
  ComPtr<IVwAnimationEnvironment2> vw = com_query<IVwAnimationEnvironment2>(environment.get());
  ComPtr<IKxAnimationEnvironment> kx = com_query<IKxAnimationEnvironment>(environment.get());
  ASSERT_EQ(vw->SetDoubleSetting(12.5), S_OK);
  double seconds = 0;
  ASSERT_EQ(kx->GetDoubleSetting(&seconds), S_OK);
  EXPECT_EQ(seconds, 12.5);
  // The refusal reaches the caller through the wrapper.
  EXPECT_EQ(vw->SetDoubleSetting(-1), E_INVALIDARG);  // the generic environment refuses it

  ComPtr<IPersistStream> persist = com_query<IPersistStream>(environment.get());
  CLSID clsid{};
  ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_VwAnimationEnvironment);
  ComPtr<IStream> stream = MemoryStream();
  ASSERT_EQ(persist->Save(stream.get(), TRUE), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_OK);  // always "changed"
  // An arbitrary start value: still 77 after the call, it shows that GetSizeMax succeeds without
  // writing a size.
  ULARGE_INTEGER size{77};
  EXPECT_EQ(persist->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size.QuadPart, 77u);

  // The environment record comes back through the thread's environment.
  ASSERT_EQ(vw->SetDoubleSetting(3), S_OK);
  stream = MemoryStream();
  ASSERT_EQ(SaveObject(environment.get(), stream.get(), TRUE), S_OK);
  // Saved with 3, then changed to 8: reading 3 after the load proves that the value came from the
  // stream and was not simply left in place.
  ASSERT_EQ(vw->SetDoubleSetting(8), S_OK);
  stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
  ComPtr<IVwAnimationEnvironment> loaded;
  ASSERT_EQ(LoadObject(loaded.put_void(), IID_IVwAnimationEnvironment, stream.get(), nullptr),
            S_OK);
  // Loading creates no second environment; it yields this thread's object with its settings
  // replaced.
  EXPECT_EQ(com_query<IUnknown>(loaded.get()), environment);
  ASSERT_EQ(kx->GetDoubleSetting(&seconds), S_OK);
  EXPECT_EQ(seconds, 3);
  // The environment lives on after the test, so its duration is put back to the default for later
  // tests on this thread.
  ASSERT_EQ(vw->SetDoubleSetting(kxanimation::kDefaultDuration), S_OK);
}

}  // namespace
}  // namespace tracks_test
