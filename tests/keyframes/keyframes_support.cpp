/*
 * Implements the checks and readers the keyframe tests share. The fixture requires a live object
 * count of zero before a test and again after the singletons are released. The readers copy COM
 * results into standard types, and the string list reader passes each BSTR to TakeText, which
 * frees it.
 */
#include "keyframes_support.h"

#include "obcore/obcore.h"
#include "library/entry_points.h"
#include "module/unknown.h"
#include "test_keyframe.h"

namespace keyframe_test {

void KeyframeTest::SetUp() { ASSERT_EQ(stratix::ModuleObjectCount(), 0); }

void KeyframeTest::TearDown() {
  ReleaseTestSingletons();
  DllCanUnloadNow();
  EXPECT_EQ(stratix::ModuleObjectCount(), 0) << "an object outlived the test";
}

WKSPointZ Coords(IGeoPoint* point) {
  WKSPointZ p{NAN, NAN, NAN};
  if (point) {
    point->QueryCoords(&p.X, &p.Y);
    point->GetZ(&p.Z);
  }
  return p;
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
  std::u16string result = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
  SysFreeString(text);
  return result;
}

std::string Narrow(const std::u16string& text) {
  std::string out;
  // Each non-ASCII code unit becomes one question mark, so a surrogate pair gives two.
  for (char16_t c : text) out += c < 128 ? char(c) : '?';
  return out;
}

HRESULT StubScene::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IHostScene) return E_NOINTERFACE;
  *out = static_cast<IHostScene*>(this);
  // The count only tracks references; Release never deletes the object.
  AddRef();
  return S_OK;
}

}  // namespace keyframe_test
