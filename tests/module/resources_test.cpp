// The string table as loaded through the module's resource module, and the module
// constants.
#include "math/constants.h"
#include "module/module.h"
#include "resources/string_ids.h"
#include "resources/version.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace module_test {
namespace {

using namespace stratix;

struct Caption {
  UINT id;
  const char16_t* text;
};

// The ids are written as numbers, 600 to 640 without a gap, so that a renumbered string table
// fails the test even if the named constants moved along with it.
constexpr Caption kCaptions[] = {
    {600, u"Azimuth"}, {601, u"Background Color"}, {602, u"Distance"}, {603, u"View Angle"},
    {604, u"Inclination"}, {605, u"Center offset"}, {606, u"Ortho Extent"},
    {607, u"Projection Type"}, {608, u"Roll"}, {609, u"Rotation"}, {610, u"Scale"},
    {611, u"Sun Azimuth"}, {612, u"Sun Contrast"}, {613, u"Sun Inclination"}, {614, u"Target"},
    {615, u"Translation"}, {616, u"Transparency"}, {617, u"Vertical Exaggeration"},
    {618, u"Visibility"}, {619, u"Camera"}, {620, u"Layer"}, {621, u"Scene"},
    {622, u"Camera of "}, {623, u"Main Viewer"}, {624, u"Ortho"}, {625, u"Perspective"},
    {626, u"The Scene"}, {627, u"Track from path"}, {628, u"X"}, {629, u"Y"}, {630, u"Z"},
    {631, u"Min X"}, {632, u"Min Y"}, {633, u"Max X"}, {634, u"Max Y"}, {635, u"Yes"},
    {636, u"No"}, {637, u"Keyframe %d"}, {638, u"Red"}, {639, u"Green"}, {640, u"Blue"},
};

TEST(ResourcesTest, EveryIdLoadsItsText) {
  for (const Caption& caption : kCaptions)
    EXPECT_EQ(LoadResourceString(caption.id).str(), std::u16string(caption.text)) << caption.id;
}

TEST(ResourcesTest, IdsOutsideTheTableLoadNothing) {
  // 599 and 641 lie directly beside the first and last id. A missing id gives an empty string, not
  // an error.
  for (UINT id : {0u, 599u, 641u}) EXPECT_TRUE(LoadResourceString(id).IsEmpty()) << id;
}

TEST(ResourcesTest, NamedIdsMatchTheirTexts) {
  EXPECT_EQ(LoadResourceString(IDS_CAMERA_OF).str(), u"Camera of ");
  EXPECT_EQ(LoadResourceString(IDS_KEYFRAME_N).str(), u"Keyframe %d");
  EXPECT_EQ(LoadResourceString(IDS_VERTICAL_EXAGGERATION).str(), u"Vertical Exaggeration");
  // 640 - 600 + 1 = 41 captions: an id added to the range without a row above breaks the equality.
  EXPECT_EQ(IDS_LAST - IDS_FIRST + 1, std::size(kCaptions));
}

TEST(ResourcesTest, VersionIsOneZeroZero) {
  EXPECT_EQ(std::u16string(kVersionText), u"1.0.0");
  // 1 * 10000 + 0 * 100 + 0 = 10000, which ties the numeric parts to the text.
  EXPECT_EQ(kVersionMajor * 10000 + kVersionMinor * 100 + kVersionPatch, 10000);
}

TEST(ConstantsTest, ValuesAreThoseOfTheDefinitions) {
  // A NaN is unequal even to itself, so EXPECT_EQ could not be used.
  EXPECT_TRUE(std::isnan(NotANumber));
  // A quiet NaN has the top bit of its mantissa set.
  uint64_t bits;
  // Copying the bytes is the well-defined way to see the bit pattern of a double.
  std::memcpy(&bits, &NotANumber, sizeof bits);
  // The mantissa of a double occupies bits 0 to 51, so bit 51 is its top one.
  EXPECT_NE(bits & (uint64_t{1} << 51), 0u);
  EXPECT_EQ(Infinity, std::numeric_limits<double>::infinity());
  // asin(1) is half of pi, so this is 180 / pi, about 57.2958. The comparison is exact, without a
  // tolerance.
  EXPECT_EQ(DegreesPerRadian, 90.0 / std::asin(1.0));
  EXPECT_EQ(RadiansPerDegree, 1.0 / (90.0 / std::asin(1.0)));
}

}  // namespace
}  // namespace module_test
