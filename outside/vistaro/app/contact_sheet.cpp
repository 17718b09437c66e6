/*
 * Picks evenly spaced frames of an animation and pastes a small copy of each into a grid on one
 * dark grey picture. The constructor fixes the frames, the thumbnail size and the sheet size; a
 * caller then asks Wants for a frame and passes the chosen ones to Add, which shrinks and places
 * them. Frames may come in any order, because the cell follows from the frame number, and a cell
 * whose frame is not added stays grey.
 */
#include "contact_sheet.h"

#include <algorithm>

namespace vistaro::app {

namespace {
constexpr int kMargin = 4;
}

ContactSheet::ContactSheet(int frameCount, int width, int height) {
  const int cells = std::max(1, std::min(kCells, frameCount));
  // The first and the last frame are both included: 100 frames in 12 cells give 0, 9, 18 and so on
  // to 99. A single cell is handled apart because cells - 1 would divide by zero.
  for (int i = 0; i < cells; ++i)
    frames_.push_back(cells == 1 ? 0 : int((long long)i * (frameCount - 1) / (cells - 1)));
  // A quarter of the width but at least 160, and not wider than the frame itself: 960 x 540 gives
  // 240 x 135, while a frame 100 wide stays 100.
  thumbWidth_ = std::min(width, std::max(160, width / 4));
  thumbHeight_ = std::max(1, int((long long)height * thumbWidth_ / width));
  const int columns = std::min(kColumns, cells);
  const int rows = (cells + columns - 1) / columns;
  sheet_ = BlankPicture(kMargin + columns * (thumbWidth_ + kMargin), kMargin + rows * (thumbHeight_ + kMargin),
                        32, 32, 32);
}

bool ContactSheet::Wants(int frame) const {
  return std::find(frames_.begin(), frames_.end(), frame) != frames_.end();
}

void ContactSheet::Add(int frame, const Picture& picture) {
  const Picture thumb = Shrink(picture, thumbWidth_, thumbHeight_);
  const int columns = std::min(kColumns, int(frames_.size()));
  for (std::size_t cell = 0; cell < frames_.size(); ++cell) {
    if (frames_[cell] != frame) continue;
    const int column = int(cell) % columns, row = int(cell) / columns;
    const int left = kMargin + column * (thumbWidth_ + kMargin);
    // Rows are bottom-up: the first row of cells lies at the top of the sheet.
    const int top = sheet_.height - kMargin - row * (thumbHeight_ + kMargin);
    // Both pictures are bottom-up, so this copies from the thumbnail's top row downwards, starting
    // just below top.
    for (int y = 0; y < thumbHeight_; ++y)
      std::copy_n(thumb.Row(thumbHeight_ - 1 - y), 3 * thumbWidth_, sheet_.Row(top - 1 - y) + 3 * left);
  }
}

Picture Shrink(const Picture& picture, int width, int height) {
  Picture out = BlankPicture(width, height, 0, 0, 0);
  for (int y = 0; y < height; ++y) {
    const int y0 = int((long long)y * picture.height / height);
    // At least one source row is taken even where the output is taller than the source, so the
    // mean below does not divide by zero.
    const int y1 = std::max(y0 + 1, int((long long)(y + 1) * picture.height / height));
    for (int x = 0; x < width; ++x) {
      const int x0 = int((long long)x * picture.width / width);
      const int x1 = std::max(x0 + 1, int((long long)(x + 1) * picture.width / width));
      unsigned sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 3; ++c) sum[c] += picture.Row(sy)[3 * sx + c];
      const unsigned n = unsigned((y1 - y0) * (x1 - x0));
      // Adding n / 2 rounds to the nearest value: a sum of 11 over 4 pixels gives 3, not 2.
      for (int c = 0; c < 3; ++c) out.Row(y)[3 * x + c] = std::uint8_t((sum[c] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace vistaro::app
