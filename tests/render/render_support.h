// What the picture tests share: one headless context for the program (the host's current
// context), pictures read back from it, and a host scene (the reference host) with one
// viewer, a white background and flat light (sun contrast 0, so colours come out exact).
#pragma once

#include "obcore/obcore.h"
#include "stratix/host/scene.h"
#include "stratix/interfaces/camera.h"
#include "stratix/interfaces/keyframe.h"
#include "support/geometry.h"
#include "vistaro/content.h"
#include "vistaro/draw.h"
#include "vistaro/model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <vector>

namespace render_test {

// The surface of the program's context; pictures are at most this large.
inline constexpr int kSurfaceWidth = 128;
inline constexpr int kSurfaceHeight = 96;

// Registers the environment that owns the context (from main).
void AddContextEnvironment();

struct Rgb8 {
  int r, g, b;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};
void PrintTo(const Rgb8& c, std::ostream* os);
inline constexpr Rgb8 kWhite{255, 255, 255};
inline constexpr Rgb8 kRed{255, 0, 0};

::testing::AssertionResult ColorNear(const Rgb8& expected, const Rgb8& actual, int tolerance);

// Pixels as OpenGL reads them: x from the left, y from the bottom.
class Picture {
 public:
  Picture(int width, int height, std::vector<std::uint8_t> rgb)
      : width_(width), height_(height), rgb_(std::move(rgb)) {}
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb8 At(int x, int y) const;
  // The mean x (or y) of the pixels for which match holds in the columns [x0, x1); NaN
  // when there are none.
  double MeanX(int x0, int x1, const std::function<bool(Rgb8)>& match) const;
  // The highest row in column x where match holds; -1 when none.
  int TopRow(int x, const std::function<bool(Rgb8)>& match) const;

 private:
  int width_, height_;
  std::vector<std::uint8_t> rgb_;
};

// The current context's pixels of (0, 0, width, height).
Picture ReadPicture(int width, int height);



class RenderScene : public ::testing::Test {
 protected:
  void SetUp() override;

  ComPtr<ICamera3> Camera() const;
  void Look(WKSPointZ observer, WKSPointZ target, WKSPointZ up = {0, 0, 1}) const;
  ComPtr<IHostLayer> AddBox(const char16_t* name, const BoundingBox& box,
                            vistaro::Rgb color) const;
  // The viewer's frame on the program's context.
  Picture Draw(int width = kSurfaceWidth, int height = kSurfaceHeight,
               const vantacore::RenderOptions& options = {},
               vantacore::FrameStats* stats = nullptr) const;
  // A layer keyframe (every property active, the defaults: visible, opaque, identity
  // transform) changed by edit, applied to the layer through the library.
  void ApplyLayerKeyframe(IHostLayer* layer, const std::function<void(IKeyframe*)>& edit) const;
  void ApplySceneKeyframe(const std::function<void(IKeyframe*)>& edit) const;

  vistaro::SceneBuilder build;
  ComPtr<IHostSceneGraph> graph;
  ComPtr<IHostViewer> viewer;
};

}  // namespace render_test
