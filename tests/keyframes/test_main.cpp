// Runs the keyframe tests against a registry of their own in a fresh temporary directory,
// with the test classes and the library's own classes reachable through ObCreateInstance
// (as a host that links the library directly would offer them).
#include "stratix/host/obcore.h"
#include "stratix/module/entry_points.h"
#include "test_keyframe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  std::string dir = (std::filesystem::temp_directory_path() / "stratix-keyframes-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 2;
  setenv("STRATIX_REGISTRY_DIR", dir.c_str(), 1);
  ObRegisterClassProvider(&keyframe_test::TestClassProvider);
  ObRegisterClassProvider(&DllGetClassObject);

  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();

  ObUnregisterClassProvider(&DllGetClassObject);
  ObUnregisterClassProvider(&keyframe_test::TestClassProvider);
  std::filesystem::remove_all(dir);
  return result;
}
