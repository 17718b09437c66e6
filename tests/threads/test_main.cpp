// The thread tests run against a registry of their own.
#include "support/test_main.h"

int main(int argc, char** argv) {
  return test_support::RunTests(argc, argv, {.name = "threads-tests"});
}
