// The animation utility tests run against a registry of their own and share one headless
// OpenGL context (the host's current context), made when the tests start running.
#include "support/gl_context.h"
#include "support/test_main.h"

namespace {
void AddContext() { test_support::AddGlContextEnvironment(128, 96); }
}  // namespace

int main(int argc, char** argv) {
  return test_support::RunTests(argc, argv,
                                {.name = "utils-tests", .shaderCache = true, .afterInit = &AddContext});
}
