// Runs the animation file tests against a registry of their own (the library's cameras read
// their settings from it).
#include "support/test_main.h"

int main(int argc, char** argv) {
  return test_support::RunTests(argc, argv, {.name = "animation-files-tests"});
}
