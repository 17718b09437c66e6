// The main of a test program: the whole run gets a registry of its own (and, for programs
// that draw, Mesa's shader cache) in fresh temporary directories, removed afterwards.
#pragma once

#include <filesystem>

namespace test_support {

struct TestProgram {
  const char* name;               // names the scratch directories
  bool shaderCache = false;       // MESA_SHADER_CACHE_DIR as well (programs that use OpenGL)
  void (*afterInit)() = nullptr;  // after InitGoogleTest: global test environments and the like
};

// STRATIX_REGISTRY_DIR set before InitGoogleTest, then RUN_ALL_TESTS. Returns its result,
// or 2 when a scratch directory cannot be made.
int RunTests(int argc, char** argv, const TestProgram& program);

// The registry directory RunTests made (empty outside RunTests).
const std::filesystem::path& ProgramRegistryDir();

}  // namespace test_support
