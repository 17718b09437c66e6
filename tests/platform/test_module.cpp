// A shared object for the library-loading tests.
extern "C" __attribute__((visibility("default"))) int platform_test_answer() { return 42; }
