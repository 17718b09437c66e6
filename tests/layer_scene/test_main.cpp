// Runs the layer and scene keyframe tests against a registry of their own in a fresh
// temporary directory (the library reads its settings from it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  std::string dir = (std::filesystem::temp_directory_path() / "layer-scene-tests-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 2;
  setenv("STRATIX_REGISTRY_DIR", dir.c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::filesystem::remove_all(dir);
  return result;
}
