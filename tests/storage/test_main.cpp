// The structured-storage tests run against a registry of their own (the framework's object
// stream is created through ObCreateInstance).
#include "support/test_main.h"

int main(int argc, char** argv) {
  return test_support::RunTests(argc, argv, {.name = "stratix-storage"});
}
