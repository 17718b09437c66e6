/*
 * Runs a test program while its scratch directories live as locals of RunTests, so they outlast
 * all tests and go when it returns.
 */
#include "test_main.h"

#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace test_support {

namespace {
std::filesystem::path& ProgramDir() {
  static std::filesystem::path dir;
  return dir;
}
}  // namespace

const std::filesystem::path& ProgramRegistryDir() { return ProgramDir(); }

int RunTests(int argc, char** argv, const TestProgram& program) {
  const std::string name = program.name;
  ScratchRegistry registry(name);
  if (!registry.ok()) return 2;
  std::optional<ScratchShaderCache> shaderCache;
  if (program.shaderCache) {
    shaderCache.emplace(name + "-shader-cache");
    if (!shaderCache->ok()) return 2;
  }
  ProgramDir() = registry.path();

  ::testing::InitGoogleTest(&argc, argv);
  if (program.afterInit) program.afterInit();
  const int result = RUN_ALL_TESTS();

  // Cleared while the directory still exists, so ProgramRegistryDir does not go on naming a
  // removed one.
  ProgramDir().clear();
  return result;
}

}  // namespace test_support
