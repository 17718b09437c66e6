// What the keyframe tests share beyond tests/support: a fixture that checks no object
// outlives a test, a colour maker, and readers of points, string lists and texts that
// leave the checking to the test.
#pragma once

#include "platform/com.h"
#include "platform/variant.h"
#include "stratix/host/geometry.h"
#include "stratix/host/wkspointz.h"
#include "stratix/interfaces/keyframe.h"
#include "support/borrowed_variant.h"
#include "support/colors.h"
#include "support/geometry.h"
#include "support/lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keyframe_test {

// Every test ends with the thread's singletons released and no live library object.
class KeyframeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

using test_support::MakeLongList;
using test_support::MakePoint;
using test_support::MakeColor;
using test_support::MakeRect;

// x, y and z of the point, NaN for a null point (results of the calls are not checked).
WKSPointZ Coords(IGeoPoint* point);
using test_support::Elements;
std::vector<std::u16string> Elements(IStringArray* list);
// The BSTR's text; frees it.
std::u16string TakeText(BSTR text);
// Readable form of UTF-16 text for failure messages.
std::string Narrow(const std::u16string& text);

// A VT_UNKNOWN VARIANT that borrows object (for passing in by value).
using test_support::ObjectArg;
// The active indices a keyframe reports.
using test_support::ActiveProperties;

// An object that answers IHostScene and nothing of it: a container that is a scene.
class StubScene final : public IHostScene {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ULONG(++refs); }
  ULONG Release() override { return ULONG(--refs); }  // lives on the test's stack
  HRESULT GetLayers(IUnknown*, VARIANT_BOOL, IHostLayerEnum**) override { return E_NOTIMPL; }
  HRESULT GetSceneGraph(IHostSceneGraph**) override { return E_NOTIMPL; }
  HRESULT AddLayer(IHostLayer*, IHostLayer*) override { return E_NOTIMPL; }
  int refs = 0;
};

}  // namespace keyframe_test
