// What the keyframe tests share: a fixture that checks no object outlives a test, makers
// of framework objects, and readers of lists, points and texts.
#pragma once

#include "platform/com.h"
#include "platform/variant.h"
#include "stratix/host/geometry.h"
#include "stratix/host/wkspointz.h"
#include "stratix/interfaces/keyframe.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace keyframe_test {

// Every test ends with the thread's singletons released and no live library object.
class KeyframeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

ComPtr<IGeoPoint> MakePoint(double x, double y, double z);
ComPtr<IGeoEnvelope> MakeEnvelope(double xmin, double ymin, double xmax, double ymax);
ComPtr<IHostColor> MakeColor(LONG rgb);
ComPtr<ILongArray> MakeLongList(std::initializer_list<LONG> values);

WKSPointZ Coords(IGeoPoint* point);
std::vector<LONG> Elements(ILongArray* list);
std::vector<std::u16string> Elements(IStringArray* list);
// The BSTR's text; frees it.
std::u16string TakeText(BSTR text);
// Readable form of UTF-16 text for failure messages.
std::string Narrow(const std::u16string& text);

// A VT_UNKNOWN VARIANT that borrows object (for passing in by value).
VARIANT ObjectArg(IUnknown* object);
// The active indices a keyframe reports.
std::vector<LONG> ActiveProperties(IKeyframe* keyframe);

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
