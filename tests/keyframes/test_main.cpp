// Runs the keyframe tests against a registry of their own in a fresh temporary directory,
// with the test classes and the library's own classes reachable through ObCreateInstance
// (as a host that links the library directly would offer them).
#include "obcore/obcore.h"
#include "library/entry_points.h"
#include "test_keyframe.h"
#include "support/test_main.h"

int main(int argc, char** argv) {
  ObRegisterClassProvider(&keyframe_test::TestClassProvider);
  ObRegisterClassProvider(&DllGetClassObject);
  const int result = test_support::RunTests(argc, argv, {.name = "stratix-keyframes"});
  ObUnregisterClassProvider(&DllGetClassObject);
  ObUnregisterClassProvider(&keyframe_test::TestClassProvider);
  return result;
}
