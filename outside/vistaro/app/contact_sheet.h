// The contact sheet: a few frames spread over the whole animation, shrunk and laid out in
// a grid on one picture.
#pragma once

#include "picture.h"

#include <vector>

namespace vistaro::app {

class ContactSheet {
 public:
  static constexpr int kColumns = 4;
  static constexpr int kCells = 12;

  // For an animation of frameCount frames of width x height.
  ContactSheet(int frameCount, int width, int height);

  // Whether the sheet takes this frame (then Add it).
  bool Wants(int frame) const;
  void Add(int frame, const Picture& picture);
  const Picture& Sheet() const { return sheet_; }

 private:
  std::vector<int> frames_;  // the frames shown, in cell order
  int thumbWidth_, thumbHeight_;
  Picture sheet_;
};

// The picture shrunk to width x height, each pixel the mean of the pixels it covers.
Picture Shrink(const Picture& picture, int width, int height);

}  // namespace vistaro::app
