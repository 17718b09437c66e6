/*
 * Helpers that turn COM calls into plain values the type tests can compare. Each failed call is
 * recorded as a non-fatal failure, so the helper still returns and the test goes on.
 */
#include "animation_types_support.h"

namespace type_test {

std::string Utf8(BSTR text) { return String(text).utf8(); }

GUID GuidOf(IUidObject* id) {
  GUID guid = GUID_NULL;
  LONG subType = -1;
  EXPECT_EQ(id->GetGuid(&guid, &subType), S_OK);
  EXPECT_EQ(subType, 0);
  return guid;
}

// COM gives one IUnknown pointer per object whichever interface is asked, so two results are equal
// exactly when the objects are the same.
IUnknown* Identity(IUnknown* object) { return com_query<IUnknown>(object).get(); }

std::vector<IUnknown*> Items(IObjectArray* list) {
  std::vector<IUnknown*> items;
  LONG count = 0;
  EXPECT_EQ(list->GetCount(&count), S_OK);
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IUnknown> item;
    EXPECT_EQ(list->GetItem(i, item.put()), S_OK);
    items.push_back(Identity(item.get()));
  }
  return items;
}

ComPtr<ICamera> CameraOf(IHostViewer* viewer) {
  ComPtr<ICamera> camera;
  EXPECT_EQ(viewer->GetCamera(camera.put()), S_OK);
  return camera;
}

// Viewers get their indices in build order: Main 0, Left 1, Top 2.
void SampleScene::SetUp() {
  ASSERT_TRUE(build);
  a = build.Layer(u"A");
  g = build.Group(u"G");
  b = build.Layer(u"B", g.get());
  g2 = build.Group(u"G2", g.get());
  c = build.Layer(u"C", g2.get());
  d = build.Layer(u"D");
  ASSERT_TRUE(a && g && b && g2 && c && d);
  main = build.Viewer(u"Main");
  left = build.Viewer(u"Left");
  top = build.Viewer(u"Top");
  ASSERT_TRUE(main && left && top);
}

}  // namespace type_test
