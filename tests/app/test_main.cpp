// The vistaro program's tests run against a registry of their own and Mesa's shader cache
// in scratch folders; the programs they start inherit both.
#include "support/test_main.h"

int main(int argc, char** argv) {
  return test_support::RunTests(argc, argv, {.name = "app-tests", .shaderCache = true});
}
