/*
 * Creates colour objects and reads their packed value back, with null checks that keep a failed
 * creation from being dereferenced.
 */
#include "colors.h"

#include "obcore/obcore.h"

#include <gtest/gtest.h>

namespace test_support {

ComPtr<IHostColor> MakeColor(LONG rgb) {
  ComPtr<IHostColor> color = ObCreate<IHostColor>(CLSID_RgbColor);
  EXPECT_TRUE(color);
  if (color) color->PutRGB(rgb);
  return color;
}

LONG RgbOf(IHostColor* color) {
  LONG rgb = -1;
  if (color) color->GetRGB(&rgb);
  return rgb;
}

}  // namespace test_support
