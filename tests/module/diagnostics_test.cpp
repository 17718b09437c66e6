// How a refused value appears in the text of a refusal: short, on one line, whatever the
// value holds.
#include "module/diagnostics.h"

#include "obcore/obcore.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace module_test {
namespace {

using stratix::RefusedValue;

// Builds a RefusedValue from numbers, a GUID, variants and text, and compares each Text with the
// exact wording expected.
TEST(RefusedValueText, NumbersObjectsAndText) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  VARIANT object;
  VariantInit(&object);
  object.vt = VT_UNKNOWN;
  VARIANT byReference;
  VariantInit(&byReference);
  // This combination has no name to show and appears as its number: 0x4000 for VT_BYREF plus 5 for
  // VT_R8.
  byReference.vt = VT_BYREF | VT_R8;
  // 36 characters, of which the first 32 are kept, up to the digit 5, followed by three dots.
  const Variant longText(u"abcdefghijklmnopqrstuvwxyz0123456789");
  // The accented letter and the line break each become one question mark.
  const Variant foreign(u"x\u00E9\ny");
  const std::pair<RefusedValue, const char*> cases[] = {
      {RefusedValue(-std::numeric_limits<double>::quiet_NaN()), "nan"},
      {RefusedValue(0.1), "0.1"},
      {RefusedValue({1, -kInf, 1e300}), "1, -inf, 1e+300"},
      {RefusedValue(LONG(-7)), "-7"},
      {RefusedValue(IID_IUnknown), "{00000000-0000-0000-C000-000000000046}"},
      {RefusedValue(object), "VT_UNKNOWN"},
      {RefusedValue(byReference), "vt 0x4005"},
      {RefusedValue(longText.get()), "VT_BSTR \"abcdefghijklmnopqrstuvwxyz012345...\""},
      {RefusedValue(foreign.get()), "VT_BSTR \"x??y\""},
      {RefusedValue(), ""},
  };
  for (const auto& [value, text] : cases) EXPECT_STREQ(value.Text(), text);
}

}  // namespace
}  // namespace module_test
