// The fault-injection programs run against a registry of their own.
#include "support/test_main.h"

int main(int argc, char** argv) {
  return test_support::RunTests(argc, argv, {.name = "faults-tests"});
}
