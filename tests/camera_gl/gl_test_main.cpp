// The camera GL tests share one headless context, made when the tests start running
// (not when they are only listed).
#include "gl_test_support.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  camera_gl_test::AddGlEnvironment();
  return RUN_ALL_TESTS();
}
