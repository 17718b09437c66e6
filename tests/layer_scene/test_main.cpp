// Runs the layer and scene keyframe tests against a registry of their own in a fresh
// temporary directory (the library reads its settings from it).
#include "support/test_main.h"

int main(int argc, char** argv) {
  return test_support::RunTests(argc, argv, {.name = "layer-scene-tests"});
}
