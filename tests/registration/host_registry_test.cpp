// A host that knows nothing but class identifiers: linked to the platform and the
// framework only, it runs the register program and then creates the components' objects
// through ObCreateInstance, which finds each library in the registry and loads it.
#include "child_process.h"

#include "obcore/obcore.h"
#include "stratix/host/scene.h"
#include "stratix/interfaces/camera.h"
#include "stratix/host/animation.h"
#include "stratix/host/offscreen.h"
#include "stratix/interfaces/classes.h"
#include "stratix/interfaces/track.h"
#include "support/registry_lines.h"
#include "support/test_main.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace registration_test {
namespace {

struct Class {
  const char* name;
  const CLSID& clsid;
  bool required;  // registered by every build; the others once their class is in the map
};

const Class kClasses[] = {
    {"Camera", CLSID_Camera, true},
    {"Bookmark3D", CLSID_Bookmark3D, true},
    {"LayerKeyframe", CLSID_LayerKeyframe, true},
    {"SceneKeyframe", CLSID_SceneKeyframe, true},
    {"VwAnimationEnvironment", CLSID_VwAnimationEnvironment, true},
    {"AnimationTypeCamera", CLSID_AnimationTypeCamera, true},
    {"AnimationTypeLayer", CLSID_AnimationTypeLayer, true},
    {"AnimationTypeScene", CLSID_AnimationTypeScene, true},
    {"AnimationTrack", CLSID_AnimationTrack, true},
    {"SceneAnimationUtils", CLSID_SceneAnimationUtils, false},
    {"TransparencyFilter", CLSID_TransparencyFilter, true},
    {"GenericAnimationTrack", CLSID_GenericAnimationTrack, true},
    {"GenericAnimationEnvironment", CLSID_GenericAnimationEnvironment, true},
    {"OffScreenRenderer", CLSID_OffScreenRenderer, true},
};

bool Loaded(const char* library) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

TEST(HostByClassIdentifier, CreatesEveryRegisteredClassThenNoneOnceRemoved) {
  ASSERT_FALSE(Loaded(STRATIX_LIBRARY_PATH));
  ASSERT_EQ(RunToEnd({STRATIX_REGISTER_PROGRAM}), 0);

  for (const Class& c : kClasses) {
    SCOPED_TRACE(c.name);
    if (!c.required && !test_support::IsRegistered(c.clsid)) continue;
    ASSERT_TRUE(test_support::IsRegistered(c.clsid));
    ComPtr<IUnknown> object;
    EXPECT_EQ(ObCreateInstance(c.clsid, nullptr, CLSCTX_ALL, IID_IUnknown, object.put_void()), S_OK);
    EXPECT_TRUE(object);
  }
  EXPECT_TRUE(Loaded(STRATIX_LIBRARY_PATH));  // loaded from the path the registry names

  ComPtr<ICamera3> camera = ObCreate<ICamera3>(CLSID_Camera);
  ASSERT_TRUE(camera);
  ASSERT_EQ(camera->SetViewFieldAngle(42), S_OK);
  double angle = 0;
  ASSERT_EQ(camera->GetViewFieldAngle(&angle), S_OK);
  EXPECT_DOUBLE_EQ(angle, 42);
  // The library's track wraps a generic track, which it too finds through the registry.
  ComPtr<IAnimationTrack> track = ObCreate<IAnimationTrack>(CLSID_AnimationTrack);
  ASSERT_TRUE(track);
  BSTR name = SysAllocString(u"Flight");
  ASSERT_EQ(track->SetName(name), S_OK);
  SysFreeString(name);
  BSTR read = nullptr;
  ASSERT_EQ(track->GetName(&read), S_OK);
  EXPECT_EQ(std::u16string(read, SysStringLen(read)), u"Flight");
  SysFreeString(read);
  ComPtr<ITransparencyFilter> filter = ObCreate<ITransparencyFilter>(CLSID_TransparencyFilter);
  ASSERT_TRUE(filter);
  ASSERT_EQ(filter->SetAlpha(100), S_OK);
  // The library is loaded once and kept: its per-thread singleton is the same object.
  ComPtr<IUnknown> first = ObCreate<IUnknown>(CLSID_AnimationTypeCamera);
  ComPtr<IUnknown> second = ObCreate<IUnknown>(CLSID_AnimationTypeCamera);
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get(), second.get());

  ASSERT_EQ(RunToEnd({STRATIX_REGISTER_PROGRAM, "--unregister"}), 0);
  for (const Class& c : kClasses) {
    SCOPED_TRACE(c.name);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(ObCreateInstance(c.clsid, nullptr, CLSCTX_ALL, IID_IUnknown, &out),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(out, nullptr);
  }
  EXPECT_EQ(test_support::RegistryLines(HKEY_CLASSES_ROOT),
            std::vector<std::string>{"CLSID"});
}

TEST(HostByClassIdentifier, RegisterProgramRefusesADamagedHiveAndLeavesIt) {
  const std::filesystem::path hive = test_support::ProgramRegistryDir() / "HKEY_CLASSES_ROOT.reg";
  for (const std::string bytes : {"stratix-registry 3\ngeneration 1\nkey \"\"\nend\n",
                                  "stratix-registry 2\ngeneration 4\nkey \"\"\nkey \"CLSID\"\n"}) {
    SCOPED_TRACE(bytes);
    std::ofstream(hive, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(RunToEnd({STRATIX_REGISTER_PROGRAM}), 1);
    EXPECT_EQ(RunToEnd({STRATIX_REGISTER_PROGRAM, "--unregister"}), 1);
    std::ifstream in(hive, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
  }
  std::filesystem::remove(hive);
}

TEST(HostByClassIdentifier, RegisterProgramRefusesUnknownArguments) {
  EXPECT_EQ(RunToEnd({STRATIX_REGISTER_PROGRAM, "--bogus"}), 2);
  EXPECT_EQ(RunToEnd({STRATIX_REGISTER_PROGRAM, "--help"}), 0);
}

}  // namespace
}  // namespace registration_test
