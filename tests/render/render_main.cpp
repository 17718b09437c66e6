// The picture tests share one headless context, made when the tests start running (not
// when they are only listed); Mesa's shader cache goes to a scratch directory.
#include "render_support.h"
#include "support/test_main.h"

int main(int argc, char** argv) {
  return test_support::RunTests(argc, argv,
                                {.name = "render-tests",
                                 .shaderCache = true,
                                 .afterInit = &render_test::AddContextEnvironment});
}
