// One headless OpenGL context for a whole test program: a global test environment that
// makes it when the tests start running (not when they are only listed) and keeps it
// current until they end. Header only: programs that draw link vantacore themselves.
#pragma once

#include "vantacore/headless_context.h"

#include <gtest/gtest.h>

#include <memory>

namespace test_support {

class GlContextEnvironment : public ::testing::Environment {
 public:
  GlContextEnvironment(int width, int height) : width_(width), height_(height) {}
  void SetUp() override {
    context_ = std::make_unique<vantacore::HeadlessContext>(width_, height_);
    ASSERT_TRUE(context_->ok()) << context_->error();
  }
  void TearDown() override { context_.reset(); }

 private:
  int width_;
  int height_;
  std::unique_ptr<vantacore::HeadlessContext> context_;
};

// Registers the environment (gtest owns it); call after InitGoogleTest.
inline void AddGlContextEnvironment(int width, int height) {
  ::testing::AddGlobalTestEnvironment(new GlContextEnvironment(width, height));
}

}  // namespace test_support
