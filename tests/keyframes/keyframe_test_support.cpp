/*
 * Backs a gtest fixture and its helpers for tests of keyframe objects. The fixture compares the
 * module's live object count with zero before and after a test, so a reference that is never
 * released shows up as that test's failure. The makers record a failure and return null when an
 * object cannot be created, and the readers turn COM results into plain values that EXPECT_EQ can
 * compare.
 */
#include "keyframe_test_support.h"

#include "stratix/host/obcore.h"
#include "stratix/module/entry_points.h"
#include "stratix/module/unknown.h"
#include "test_keyframe.h"

namespace keyframe_test {

void KeyframeTest::SetUp() { ASSERT_EQ(stratix::ModuleObjectCount(), 0); }

// Both calls come before the count, because singletons still held would be counted as leaked
// objects.
void KeyframeTest::TearDown() {
  ReleaseTestSingletons();
  DllCanUnloadNow();
  EXPECT_EQ(stratix::ModuleObjectCount(), 0) << "an object outlived the test";
}

ComPtr<IGeoPoint> MakePoint(double x, double y, double z) {
  ComPtr<IGeoPoint> point = ObCreate<IGeoPoint>(CLSID_PointGeometry);
  // EXPECT is used since gtest's ASSERT macros need a void function, so the null check below is
  // still required.
  EXPECT_TRUE(point);
  if (point) {
    point->PutCoords(x, y);
    point->PutZ(z);
  }
  return point;
}

ComPtr<IGeoEnvelope> MakeEnvelope(double xmin, double ymin, double xmax, double ymax) {
  ComPtr<IGeoEnvelope> envelope = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  EXPECT_TRUE(envelope);
  if (envelope) envelope->PutCoords(xmin, ymin, xmax, ymax);
  return envelope;
}

ComPtr<IHostColor> MakeColor(LONG rgb) {
  ComPtr<IHostColor> color = ObCreate<IHostColor>(CLSID_RgbColor);
  EXPECT_TRUE(color);
  if (color) color->PutRGB(rgb);
  return color;
}

ComPtr<ILongArray> MakeLongList(std::initializer_list<LONG> values) {
  ComPtr<ILongArray> list = ObCreate<ILongArray>(CLSID_LongArray);
  EXPECT_TRUE(list);
  if (list)
    for (LONG value : values) list->Add(value);
  return list;
}

WKSPointZ Coords(IGeoPoint* point) {
  // NaN equals no number, so a null point cannot pass for one at the origin.
  WKSPointZ p{NAN, NAN, NAN};
  if (point) {
    point->QueryCoords(&p.X, &p.Y);
    point->GetZ(&p.Z);
  }
  return p;
}

std::vector<LONG> Elements(ILongArray* list) {
  std::vector<LONG> values;
  LONG count = 0;
  if (!list || FAILED(list->GetCount(&count))) return values;
  for (LONG i = 0; i < count; ++i) {
    LONG value = 0;
    list->GetElement(i, &value);
    values.push_back(value);
  }
  return values;
}

std::vector<std::u16string> Elements(IStringArray* list) {
  std::vector<std::u16string> values;
  LONG count = 0;
  if (!list || FAILED(list->GetCount(&count))) return values;
  for (LONG i = 0; i < count; ++i) {
    BSTR text = nullptr;
    list->GetElement(i, &text);
    values.push_back(TakeText(text));
  }
  return values;
}

std::u16string TakeText(BSTR text) {
  // SysStringLen gives the stored length, so embedded nulls survive.
  std::u16string result = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
  SysFreeString(text);
  return result;
}

std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 128 ? char(c) : '?';
  return out;
}

VARIANT ObjectArg(IUnknown* object) {
  VARIANT v;
  // No reference is taken, so the caller keeps object alive and must not clear the variant.
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  v.punkVal = object;
  return v;
}

std::vector<LONG> ActiveProperties(IKeyframe* keyframe) {
  ComPtr<ILongArray> list;
  EXPECT_EQ(keyframe->GetActiveProperties(list.put()), S_OK);
  return Elements(list.get());
}

HRESULT StubScene::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IHostScene) return E_NOINTERFACE;
  *out = static_cast<IHostScene*>(this);
  AddRef();
  return S_OK;
}

}  // namespace keyframe_test
