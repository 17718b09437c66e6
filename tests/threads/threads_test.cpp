// Many threads at once, as a host with worker threads would use the library (the
// ThreadSanitizer build runs these: scripts/test --tsan). No OpenGL here: the camera's
// drawing calls stay out. Each thread creates, uses and releases cameras, bookmarks,
// keyframes, tracks and its own per-thread singletons and calls DllCanUnloadNow; objects
// made on one thread are held and released on others; threads write the registry at once,
// and use the class lookup, their error objects, compound files and conversions at once.
#include "kxanimation/kxanimation.h"
#include "library/entry_points.h"
#include "obcore/obcore.h"
#include "platform/memstream.h"
#include "platform/storage.h"
#include "platform/variant.h"
#include "stratix/interfaces/stratix.h"
#include "support/error_info.h"
#include "support/geometry_objects.h"
#include "support/registry_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace threads_test {
namespace {

constexpr int kThreads = 16;
constexpr int kRounds = 20;

template <class I>
ComPtr<I> Make(REFCLSID clsid) {
  ComPtr<IClassFactory> factory;
  if (FAILED(DllGetClassObject(clsid, IID_IClassFactory, factory.put_void()))) return {};
  ComPtr<I> made;
  factory->CreateInstance(nullptr, iid_of<I>(), made.put_void());
  return made;
}

// Runs body(thread index) on kThreads threads started together.
template <class Body>
void OnThreads(Body body) {
  std::barrier start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      body(t);
    });
  for (std::thread& thread : threads) thread.join();
}

class Threads : public test_support::RegistryTest {
 protected:
  static void SetUpTestSuite() {
    ObRegisterClassProvider(&DllGetClassObject);
    ObRegisterClassProvider(&KxAnimationGetClassObject);
  }
  static void TearDownTestSuite() {
    ObUnregisterClassProvider(&KxAnimationGetClassObject);
    ObUnregisterClassProvider(&DllGetClassObject);
  }
  void TearDown() override {
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    RegistryTest::TearDown();
  }
};

// One thread's work: a camera moved and saved, a bookmark that captures it and its camera
// keyframe, layer and scene keyframes with text cells, a track with keyframes, the types and
// the environment of this thread, then DllCanUnloadNow.
// Failures are counted, and the line of the first one kept, since a worker thread cannot
// stop the test.
struct Failures {
  std::atomic<int> count{0};
  std::atomic<int> firstLine{0};
  void Check(bool ok, int line) {
    if (ok) return;
    int none = 0;
    firstLine.compare_exchange_strong(none, line);
    ++count;
  }
};
#define CHECK_ON_THREAD(failures, condition) (failures).Check(bool(condition), __LINE__)

void UseTheLibrary(int thread, Failures& failures) {
  for (int round = 0; round < kRounds; ++round) {
    ComPtr<ICamera3> camera = Make<ICamera3>(CLSID_Camera);
    CHECK_ON_THREAD(failures, bool(camera));
    if (!camera) continue;
    CHECK_ON_THREAD(failures, camera->SetViewport(0, 0, 640, 480) == S_OK);
    CHECK_ON_THREAD(failures, camera->SetObserver(
                                  test_support::NewPoint(thread + 100, round, 50).get()) == S_OK);
    CHECK_ON_THREAD(failures,
                    camera->SetTarget(test_support::NewPoint(thread, round, 0).get()) == S_OK);
    CHECK_ON_THREAD(failures, camera->Recalculate() == S_OK);
    CHECK_ON_THREAD(failures, camera->SetAzimuth(thread * 20.0) == S_OK);
    CHECK_ON_THREAD(failures, camera->Orbit(1.1, 5, 2, VARIANT_FALSE) == S_OK);
    ComPtr<IStream> stream;
    CreateMemoryStream(stream.put());
    CHECK_ON_THREAD(failures,
                    com_query<IPersistStream>(camera.get())->Save(stream.get(), TRUE) == S_OK);

    ComPtr<IBookmark3D> bookmark = Make<IBookmark3D>(CLSID_Bookmark3D);
    CHECK_ON_THREAD(failures, bookmark && bookmark->CaptureCamera(camera.get()) == S_OK);
    ComPtr<IKeyframe> view;
    if (bookmark) com_query<IBookmarkToKeyframe>(bookmark.get())->CreateKeyframe(view.put());
    CHECK_ON_THREAD(failures, bool(view));

    ComPtr<IKeyframe> layer = Make<IKeyframe>(CLSID_LayerKeyframe);
    ComPtr<IKeyframe> scene = Make<IKeyframe>(CLSID_SceneKeyframe);
    CHECK_ON_THREAD(failures, layer && scene);
    if (layer) {
      CHECK_ON_THREAD(
          failures,
          com_query<IKxKeyframeUI>(layer.get())->SetPropertyValueText(1, 0, BString(u"42")) ==
              S_OK);
      BString shown;
      CHECK_ON_THREAD(
          failures,
          com_query<IKxKeyframeUI>(layer.get())->GetPropertyValueText(1, 0, &shown) == S_OK);
    }
    if (scene) CHECK_ON_THREAD(failures, scene->SetLongValue(1, thread * 10) == S_OK);

    ComPtr<IAnimationTrack> track = Make<IAnimationTrack>(CLSID_AnimationTrack);
    ComPtr<IAnimationType> type = Make<IAnimationType>(CLSID_AnimationTypeCamera);
    CHECK_ON_THREAD(failures, track && type);
    if (track && type && view) {
      CHECK_ON_THREAD(failures, track->SetAnimationType(type.get()) == S_OK);
      CHECK_ON_THREAD(failures, view->SetTimeStamp(round) == S_OK);
      CHECK_ON_THREAD(failures, track->InsertKeyframe(view.get(), -1) == S_OK);
      ComPtr<IStream> saved;
      CreateMemoryStream(saved.put());
      CHECK_ON_THREAD(failures,
                      com_query<IPersistStream>(track.get())->Save(saved.get(), TRUE) == S_OK);
    }
    // This thread's singletons: the same object on every request here.
    ComPtr<IUnknown> environment = Make<IUnknown>(CLSID_VwAnimationEnvironment);
    CHECK_ON_THREAD(failures,
                    environment && environment == Make<IUnknown>(CLSID_VwAnimationEnvironment));
    CHECK_ON_THREAD(failures, Make<IUnknown>(CLSID_AnimationTypeLayer) ==
                                  Make<IUnknown>(CLSID_AnimationTypeLayer));
    LONG count = 0;
    if (type) CHECK_ON_THREAD(failures, type->GetPropertyCount(&count) == S_OK && count > 0);
    // Objects still held here: the module cannot unload.
    CHECK_ON_THREAD(failures, DllCanUnloadNow() == S_FALSE);
  }
  // Another thread may still hold objects, so only S_OK or S_FALSE is expected here.
  const HRESULT idle = DllCanUnloadNow();
  CHECK_ON_THREAD(failures, idle == S_OK || idle == S_FALSE);
}

TEST_F(Threads, EachThreadCreatesUsesAndReleasesItsObjects) {
  Failures failures;
  OnThreads([&](int t) { UseTheLibrary(t, failures); });
  EXPECT_EQ(failures.count.load(), 0) << "first at line " << failures.firstLine.load();
}

// Each thread's singletons are its own: while all threads hold theirs, no two are the
// same object; each thread's DllCanUnloadNow then releases its own once it let it go.
TEST_F(Threads, SingletonsArePerThread) {
  std::mutex lock;
  std::vector<IUnknown*> seen;
  std::barrier held(kThreads);
  Failures failures;
  OnThreads([&](int) {
    ComPtr<IUnknown> environment = Make<IUnknown>(CLSID_VwAnimationEnvironment);
    ComPtr<IUnknown> type = Make<IUnknown>(CLSID_AnimationTypeScene);
    CHECK_ON_THREAD(failures, environment && type);
    {
      std::lock_guard<std::mutex> guard(lock);
      for (IUnknown* other : seen)
        CHECK_ON_THREAD(failures, other != environment.get() && other != type.get());
      seen.push_back(environment.get());
      seen.push_back(type.get());
    }
    held.arrive_and_wait();
    environment = nullptr;
    type = nullptr;
    const HRESULT idle = DllCanUnloadNow();
    CHECK_ON_THREAD(failures, idle == S_OK || idle == S_FALSE);
  });
  EXPECT_EQ(failures.count.load(), 0) << "first at line " << failures.firstLine.load();
}

// Objects made on one thread are held (AddRef), passed on and released on other threads;
// the last Release destroys them wherever it happens.
TEST_F(Threads, ObjectsHandedAcrossThreadsAreReleasedWhereverTheLastReferenceGoes) {
  constexpr int kObjects = 64;
  std::vector<IUnknown*> made(kThreads * kObjects, nullptr);
  std::atomic<int> failures{0};
  OnThreads([&](int t) {
    const CLSID* classes[] = {&CLSID_Camera, &CLSID_Bookmark3D, &CLSID_LayerKeyframe,
                              &CLSID_SceneKeyframe, &CLSID_AnimationTrack};
    for (int i = 0; i < kObjects; ++i) {
      ComPtr<IUnknown> object = Make<IUnknown>(*classes[i % 5]);
      if (!object) ++failures;
      made[t * kObjects + i] = object.detach();
    }
  });
  // Every thread takes a reference to every object made on the next threads...
  OnThreads([&](int t) {
    for (int k = 1; k <= 3; ++k)
      for (int i = 0; i < kObjects; ++i)
        if (IUnknown* object = made[((t + k) % kThreads) * kObjects + i]) object->AddRef();
  });
  // ...and gives back those references and, for its own objects, the maker's.
  OnThreads([&](int t) {
    for (int k = 1; k <= 3; ++k)
      for (int i = 0; i < kObjects; ++i)
        if (IUnknown* object = made[((t + k) % kThreads) * kObjects + i]) object->Release();
    for (int i = 0; i < kObjects; ++i)
      if (IUnknown* object = made[((t + 7) % kThreads) * kObjects + i]) object->Release();
  });
  EXPECT_EQ(failures.load(), 0);
}

// Threads write their own values and a shared one at once; every value comes back, and the
// hive file holds them all.
TEST_F(Threads, ConcurrentRegistryWritersLoseNothing) {
  constexpr int kValues = 4;
  std::atomic<int> failures{0};
  OnThreads([&](int t) {
    const std::u16string path = u"Software\\Threads\\T" + std::u16string(1, char16_t(u'A' + t));
    HKEY key = nullptr, shared = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS ||
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Threads\\Shared", 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &shared, nullptr) != ERROR_SUCCESS) {
      ++failures;
      return;
    }
    for (int i = 0; i < kValues; ++i) {
      const DWORD value = DWORD(t * 1000 + i);
      const std::u16string name = u"V" + std::u16string(1, char16_t(u'0' + i));
      if (RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                         sizeof value) != ERROR_SUCCESS ||
          RegSetValueExW(shared, path.c_str() + 17, 0, REG_DWORD,
                         reinterpret_cast<const BYTE*>(&value), sizeof value) != ERROR_SUCCESS)
        ++failures;
    }
    RegCloseKey(key);
    RegCloseKey(shared);
  });
  EXPECT_EQ(failures.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    const std::u16string path = u"Software\\Threads\\T" + std::u16string(1, char16_t(u'A' + t));
    CRegKey key;
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, path.c_str(), KEY_READ), ERROR_SUCCESS);
    for (int i = 0; i < kValues; ++i) {
      DWORD value = 0;
      const std::u16string name = u"V" + std::u16string(1, char16_t(u'0' + i));
      ASSERT_EQ(key.QueryValue(value, name.c_str()), ERROR_SUCCESS);
      EXPECT_EQ(value, DWORD(t * 1000 + i));
    }
    CRegKey shared;
    ASSERT_EQ(shared.Open(HKEY_CURRENT_USER, u"Software\\Threads\\Shared", KEY_READ),
              ERROR_SUCCESS);
    DWORD last = 0;
    ASSERT_EQ(shared.QueryValue(last, path.c_str() + 17), ERROR_SUCCESS);
    EXPECT_EQ(last, DWORD(t * 1000 + kValues - 1));
  }
}

// The services around the objects, from every thread at once: a class nobody offers
// (looked up in the registry), each thread's own error object after a refused call,
// compound files saved by each thread and one file read by all, text to number.
TEST_F(Threads, PlatformServicesServeEveryThread) {
  const std::filesystem::path shared = RegistryDir() / "shared.stg";
  {
    ComPtr<IStorage> storage;
    ASSERT_EQ(StgCreateDocfile(shared.u16string().c_str(),
                               STGM_TRANSACTED | STGM_CREATE | STGM_READWRITE, 0, storage.put()),
              S_OK);
    ComPtr<IStream> stream;
    ASSERT_EQ(storage->CreateStream(u"Data", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                                    0, stream.put()),
              S_OK);
    const char data[] = "shared bytes";
    ASSERT_EQ(stream->Write(data, sizeof data, nullptr), S_OK);
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
  }
  const GUID nobody = {0x12345678, 0x1234, 0x4321, {1, 2, 3, 4, 5, 6, 7, 8}};
  Failures failures;
  OnThreads([&](int t) {
    for (int round = 0; round < 5; ++round) {
      ComPtr<IUnknown> none;
      CHECK_ON_THREAD(failures, ObCreateInstance(nobody, nullptr, CLSCTX_ALL, IID_IUnknown,
                                                 none.put_void()) == REGDB_E_CLASSNOTREG);

      ComPtr<ICamera3> camera = Make<ICamera3>(CLSID_Camera);
      CHECK_ON_THREAD(failures, camera && camera->SetAzimuth(std::nan("")) == E_INVALIDARG);
      const test_support::ThreadError error = test_support::TakeThreadError();
      CHECK_ON_THREAD(failures,
                      error.present && error.description.find("SetAzimuth") != std::string::npos);

      const std::filesystem::path own = RegistryDir() / ("own" + std::to_string(t) + ".stg");
      ComPtr<IStorage> storage;
      CHECK_ON_THREAD(failures, StgCreateDocfile(own.u16string().c_str(),
                                                 STGM_TRANSACTED | STGM_CREATE | STGM_READWRITE, 0,
                                                 storage.put()) == S_OK);
      if (storage) CHECK_ON_THREAD(failures, storage->Commit(STGC_DEFAULT) == S_OK);
      storage = nullptr;
      CHECK_ON_THREAD(failures, StgOpenStorage(shared.u16string().c_str(), nullptr,
                                               STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                                               storage.put()) == S_OK);
      ComPtr<IStream> stream;
      if (storage)
        CHECK_ON_THREAD(failures,
                        storage->OpenStream(u"Data", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                            stream.put()) == S_OK);
      char read[32] = {};
      ULONG got = 0;
      if (stream)
        CHECK_ON_THREAD(failures, stream->Read(read, sizeof read, &got) == S_OK && got == 13);

      Variant number(u"12.5");
      CHECK_ON_THREAD(failures, number.ChangeType(VT_R8, LOCALE_INVARIANT) == S_OK &&
                                    number.get().dblVal == 12.5);
    }
  });
  EXPECT_EQ(failures.count.load(), 0) << "first at line " << failures.firstLine.load();
}

}  // namespace
}  // namespace threads_test
