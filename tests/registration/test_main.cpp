// Runs the registration tests against a registry of their own in a fresh temporary
// directory, which the programs they start inherit.
#include "support/test_main.h"

int main(int argc, char** argv) {
  return test_support::RunTests(argc, argv, {.name = "stratix-registration"});
}
