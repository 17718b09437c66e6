// The utility object as a host meets it: one per thread, its one interface, the slots that
// do nothing, keyframes made from bookmarks and the scene graph's display flag reached
// through the document. (Animation files: tests/animation_files.)
#include "support/library_entry.h"
#include "utils_support.h"

#include <thread>


namespace utils_test {
namespace {

TEST(UtilsObject, OnePerThreadAndNeverAggregated) {
  // Declared before the pointers because locals are destroyed in reverse order: the objects are
  // released while the scratch registry still exists.
  test_support::ScratchRegistry registry("utils-threads");
  ComPtr<IKxAnimationUtilsImplPriv> first = Utils(), second = Utils();
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get(), second.get());
  // A bare address, kept for comparison only. The other thread's object may be gone once that
  // thread ends, so it must not be dereferenced.
  IUnknown* other = nullptr;
  std::thread([&] {
    ComPtr<IKxAnimationUtilsImplPriv> there = Utils();
    other = there.get();
    EXPECT_EQ(Utils().get(), there.get());
    // The reference has to go before the next call, since a singleton still held here would not
    // count as unused.
    there = nullptr;
    DllCanUnloadNow();  // releases this thread's unused singletons
  }).join();
  // The first object is still held, so its address cannot have been given to the other thread's
  // object in the meantime.
  EXPECT_NE(static_cast<IUnknown*>(first.get()), other);
  ComPtr<IUnknown> aggregated;
  // A non-null outer object is what asks for aggregation. IID_IUnknown is the one interface COM
  // allows in such a request, so the refusal is not about the interface asked for.
  EXPECT_EQ(ObCreateInstance(CLSID_SceneAnimationUtils, first.get(), CLSCTX_ALL, IID_IUnknown,
                             aggregated.put_void()),
            CLASS_E_NOAGGREGATION);
  // Served by the library's per-thread singleton factory.
  ComPtr<ISingleton> factory;
  EXPECT_EQ(test_support::LibraryGetClassObject(CLSID_SceneAnimationUtils, IID_ISingleton,
                                                factory.put_void()),
            S_OK);
  CLSID clsid{};
  ASSERT_EQ(first.query<IClassID>()->GetCLSID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_SceneAnimationUtils);
  EXPECT_FALSE(first.query<IPersistStream>());
  EXPECT_FALSE(first.query<IDocumentVersionSupport>());
}

TEST(UtilsObject, ReservedSlots) {
  test_support::ScratchRegistry registry("utils-slots");
  ComPtr<IKxAnimationUtilsImplPriv> utils = Utils();
  // This slot reports success, while the two below answer that they are not implemented.
  EXPECT_EQ(utils->UtilsOperation07(), S_OK);
  EXPECT_EQ(utils->UtilsOperation08(), E_NOTIMPL);
  EXPECT_EQ(utils->UtilsOperation11(), E_NOTIMPL);
}

// ---- Keyframes from bookmarks -----------------------------------------------------------

class FromBookmark : public test_support::RegistryTest {
 protected:
  // Members are destroyed in reverse order, so the host's scene goes before this reference to the
  // utility object.
  ComPtr<IKxAnimationUtilsImplPriv> utils = Utils();
  Host host;
};

TEST_F(FromBookmark, GivesANewCameraKeyframeWithTheBookmarksView) {
  ComPtr<IBookmark3D> bookmark = ObCreate<IBookmark3D>(CLSID_Bookmark3D);
  ASSERT_TRUE(bookmark);
  ASSERT_EQ(host.camera->SetObserver(test_support::MakePoint(100, -200, 300).get()), S_OK);
  ASSERT_EQ(host.camera->SetTarget(test_support::MakePoint(320, 320, 40).get()), S_OK);
  // The camera must be placed before this call, because the bookmark takes the view the camera has
  // now.
  ASSERT_EQ(bookmark->CaptureCamera(host.camera.get()), S_OK);
  ASSERT_EQ(bookmark->SetName(BString(u"Overview").get()), S_OK);
  ComPtr<IKxKeyframe> keyframe;
  ASSERT_EQ(utils->CreateKeyframeFromBookmark(bookmark.get(), keyframe.put()), S_OK);
  ASSERT_TRUE(keyframe);
  EXPECT_FALSE(com_same_object(keyframe.get(), bookmark.get()));
  CLSID clsid{};
  ASSERT_EQ(keyframe.query<IClassID>()->GetCLSID(&clsid), S_OK);
  // The keyframe is itself of the bookmark class, which is why it can serve as the source further
  // down.
  EXPECT_EQ(clsid, CLSID_Bookmark3D);
  ComPtr<IKeyframe> view = keyframe.query<IKeyframe>();
  ComPtr<IGeoPoint> target;
  // Point value 1 is compared with the camera's target, (320, 320, 40), not with its observer.
  ASSERT_EQ(view->GetPointValue(1, target.put()), S_OK);
  test_support::ExpectNear({320, 320, 40}, test_support::Coords(target.get()), 1e-9);
  EXPECT_EQ(NameOf(view.get()), "Overview");

  // A camera keyframe is a bookmark too: it gives a new keyframe of its own.
  ComPtr<IKxKeyframe> copy;
  ASSERT_EQ(utils->CreateKeyframeFromBookmark(keyframe.get(), copy.put()), S_OK);
  EXPECT_FALSE(com_same_object(copy.get(), keyframe.get()));
}

TEST_F(FromBookmark, RefusesWhatIsNoBookmark) {
  ComPtr<IKxKeyframe> keyframe;
  // A null source and an object of the wrong class get the same E_FAIL. A null result pointer is
  // told apart by E_POINTER, tried last with a valid bookmark so that nothing else can be the
  // cause.
  EXPECT_EQ(utils->CreateKeyframeFromBookmark(nullptr, keyframe.put()), E_FAIL);
  EXPECT_EQ(utils->CreateKeyframeFromBookmark(ObCreate<IKeyframe>(CLSID_LayerKeyframe).get(),
                                              keyframe.put()),
            E_FAIL);
  EXPECT_FALSE(keyframe);
  EXPECT_EQ(utils->CreateKeyframeFromBookmark(ObCreate<IBookmark3D>(CLSID_Bookmark3D).get(), nullptr),
            E_POINTER);
}

// ---- The display flag -------------------------------------------------------------------

class DisplayFlag : public test_support::RegistryTest {
 protected:
  // Reads the flag straight from the scene graph, so a value set through the utility object is
  // checked by a second route.
  VARIANT_BOOL GraphFlag() const {
    ComPtr<IHostSceneGraph> graph;
    host.scene()->GetSceneGraph(graph.put());
    // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a getter that succeeds without
    // writing is noticed.
    VARIANT_BOOL flag = 7;
    EXPECT_EQ(com_query<IHostSceneDisplay>(graph.get())->GetDisplayFlag(&flag), S_OK);
    return flag;
  }

  ComPtr<IKxAnimationUtilsImplPriv> utils = Utils();
  Host host;
};

TEST_F(DisplayFlag, IsTheDocumentsSceneGraphs) {
  ComPtr<IHostDocument> document = com_query<IHostDocument>(host.scene());
  ASSERT_TRUE(document);
  VARIANT_BOOL flag = 7;
  ASSERT_EQ(utils->GetSceneDisplayFlag(document.get(), &flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
  ASSERT_EQ(utils->SetSceneDisplayFlag(document.get(), VARIANT_TRUE), S_OK);
  EXPECT_EQ(GraphFlag(), VARIANT_TRUE);
  ASSERT_EQ(utils->GetSceneDisplayFlag(document.get(), &flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  ASSERT_EQ(utils->SetSceneDisplayFlag(document.get(), VARIANT_FALSE), S_OK);
  EXPECT_EQ(GraphFlag(), VARIANT_FALSE);
}

TEST_F(DisplayFlag, NeedsADocumentWithAScene) {
  VARIANT_BOOL flag = 7;
  EXPECT_EQ(utils->GetSceneDisplayFlag(nullptr, &flag), E_INVALIDARG);
  EXPECT_EQ(utils->SetSceneDisplayFlag(nullptr, VARIANT_TRUE), E_INVALIDARG);
  // The scene graph is no document.
  ComPtr<IHostSceneGraph> graph;
  host.scene()->GetSceneGraph(graph.put());
  // A non-null object of the wrong kind gives E_FAIL, where null gave E_INVALIDARG.
  EXPECT_EQ(utils->GetSceneDisplayFlag(graph.get(), &flag), E_FAIL);
  EXPECT_EQ(utils->SetSceneDisplayFlag(graph.get(), VARIANT_TRUE), E_FAIL);
  // The refused reads left the caller's variable alone, and the next check shows the refused
  // writes did not reach the scene graph.
  EXPECT_EQ(flag, 7);
  EXPECT_EQ(GraphFlag(), VARIANT_FALSE);
  EXPECT_EQ(utils->GetSceneDisplayFlag(host.scene(), nullptr), E_POINTER);
}

}  // namespace
}  // namespace utils_test
