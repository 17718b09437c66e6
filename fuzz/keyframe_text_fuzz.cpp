// SetPropertyValueText and GetPropertyValueText of every keyframe class (Bookmark3D,
// LayerKeyframe, SceneKeyframe), the text cells of a keyframe grid; input shape in
// input_formats.h. The text is set on one component of one property:
//   - the result is S_OK, S_FALSE or E_INVALIDARG (a property outside the type), and an
//     index outside the type changes nothing;
//   - what the keyframe then shows for that component, set again, changes nothing: every
//     value read through the typed getters keeps its bits (a parsed double prints back
//     bit-exact).
#include "input_formats.h"
#include "fuzz_support.h"
#include "library_objects.h"

#include "obcore/obcore.h"
#include "stratix/interfaces/keyframe.h"

#include <cstring>
#include <vector>

namespace {

constexpr LONG kIndices = 12;  // beyond every type's table

// Every value the keyframe's typed getters give, as bits, for indices -1 .. kIndices.
std::vector<uint64_t> State(IKeyframe* keyframe) {
  std::vector<uint64_t> state;
  auto put = [&](double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    state.push_back(bits);
  };
  for (LONG i = -1; i <= kIndices; ++i) {
    LONG number = 0;
    state.push_back(keyframe->GetLongValue(i, &number) == S_OK ? uint64_t(uint32_t(number))
                                                               : ~0ull);
    state.push_back(keyframe->GetEnumValue(i, &number) == S_OK ? uint64_t(uint32_t(number))
                                                               : ~0ull);
    double value = 0;
    if (keyframe->GetDoubleValue(i, &value) == S_OK) put(value);
    VARIANT_BOOL flag = 0;
    state.push_back(keyframe->GetBooleanValue(i, &flag) == S_OK ? uint64_t(uint16_t(flag)) : ~0ull);
    ComPtr<IGeoPoint> point;
    if (keyframe->GetPointValue(i, point.put()) == S_OK && point) {
      double x = 0, y = 0, z = 0;
      point->QueryCoords(&x, &y);
      point->GetZ(&z);
      put(x), put(y), put(z);
    }
    ComPtr<IGeoEnvelope> box;
    if (keyframe->GetEnvelopeValue(i, box.put()) == S_OK && box) {
      double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
      box->QueryCoords(&xmin, &ymin, &xmax, &ymax);
      put(xmin), put(ymin), put(xmax), put(ymax);
    }
    ComPtr<IHostColor> color;
    if (keyframe->GetColorValue(i, color.put()) == S_OK && color) {
      LONG rgb = 0;
      color->GetRGB(&rgb);
      state.push_back(uint32_t(rgb));
    }
  }
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::UseScratchRegistry();
  fuzz::OfferComponentClasses();  // a keyframe makes its type through ObCreateInstance
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const CLSID& clsid = *fuzz::kKeyframeClasses[data[0] % std::size(fuzz::kKeyframeClasses)];
  const LONG index = int8_t(data[1]);
  const LONG component = int8_t(data[2]);
  BString text;
  text = String(fuzz::Utf16Of(data + 3, size - 3));
  {
    ComPtr<IKxKeyframeUI> keyframe = fuzz::NewLibraryObject<IKxKeyframeUI>(clsid);
    ComPtr<IKeyframe> typed = com_query<IKeyframe>(keyframe.get());
    FUZZ_CHECK(keyframe && typed);
    const std::vector<uint64_t> before = State(typed.get());
    const HRESULT set = keyframe->SetPropertyValueText(index, component, text.get());
    FUZZ_CHECK(set == S_OK || set == S_FALSE || set == E_INVALIDARG);
    if (set == E_INVALIDARG) FUZZ_CHECK(State(typed.get()) == before);

    BString shown;
    const HRESULT got = keyframe->GetPropertyValueText(index, component, &shown);
    FUZZ_CHECK(got == S_OK || got == S_FALSE || got == E_INVALIDARG);
    FUZZ_CHECK((got == E_INVALIDARG) == (set == E_INVALIDARG));
    if (set == S_OK && got == S_OK) {
      const std::vector<uint64_t> loaded = State(typed.get());
      FUZZ_CHECK(keyframe->SetPropertyValueText(index, component, shown.get()) == S_OK);
      FUZZ_CHECK(State(typed.get()) == loaded);
      BString again;
      FUZZ_CHECK(keyframe->GetPropertyValueText(index, component, &again) == S_OK);
      FUZZ_CHECK(again.Length() == shown.Length() &&
                 std::memcmp(again.get(), shown.get(), shown.Length() * sizeof(OLECHAR)) == 0);
    }
  }
  FUZZ_CHECK(fuzz::LibraryIdle());
  return 0;
}
