// The scene's viewers: container order, a library camera per viewer, redraw counting and
// the cameras following the scene's vertical exaggeration.
#include "vistaro_support.h"

#include "stratix/interfaces/camera.h"
#include "stratix/interfaces/classes.h"
#include "stratix/interfaces/module.h"

using namespace vistaro_test;

namespace {

using Viewers = SampleScene;

// EXPECT_ rather than ASSERT_, because ASSERT_ can only return from a void function. A failed call
// is recorded and the pointer may come back empty, so callers that go on to use the camera check
// it first.
ComPtr<ICamera> CameraOf(IHostViewer* viewer) {
  ComPtr<ICamera> camera;
  EXPECT_EQ(viewer->GetCamera(camera.put()), S_OK);
  return camera;
}

std::string CaptionOf(IUnknown* viewer) {
  BString caption;
  EXPECT_EQ(com_query<IHostViewer>(viewer)->GetCaption(&caption), S_OK);
  return caption.utf8();
}

// Items arrive as IUnknown while the fixture holds IHostViewer pointers, so they are compared by
// COM identity and not by address. The order expected is the order in which SetUp made the
// viewers.
TEST_F(Viewers, ContainerListsViewersInOrderWithTheMainViewerFirst) {
  ComPtr<IObjectArray> viewers = ViewersOf(build.scene());
  LONG count = 0;
  ASSERT_EQ(viewers->GetCount(&count), S_OK);
  ASSERT_EQ(count, 3);
  // Borrowed pointers: the fixture's members keep the viewers alive while the array is in use.
  const IHostViewer* expected[] = {main.get(), left.get(), top.get()};
  const char* captions[] = {"Main", "Left", "Top"};
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IUnknown> item;
    ASSERT_EQ(viewers->GetItem(i, item.put()), S_OK);
    EXPECT_TRUE(com_same_object(item.get(), const_cast<IHostViewer*>(expected[i])));
    EXPECT_EQ(CaptionOf(item.get()), captions[i]);
  }
}

// Emptying the first list must leave the scene alone, so a third list, fetched after RemoveAll,
// still counts 3.
TEST_F(Viewers, EveryCallGivesANewListThatDoesNotReachBack) {
  ComPtr<IObjectArray> first = ViewersOf(build.scene());
  ComPtr<IObjectArray> second = ViewersOf(build.scene());
  EXPECT_NE(first.get(), second.get());
  ASSERT_EQ(first->RemoveAll(), S_OK);
  LONG count = 0;
  ViewersOf(build.scene())->GetCount(&count);
  EXPECT_EQ(count, 3);
}

TEST_F(Viewers, AddViewerRefusesNullAndRepeats) {
  ComPtr<IHostViewerContainer> container;
  ASSERT_EQ(com_query<IHostSceneViewers>(build.scene())->GetViewerContainer(container.put()), S_OK);
  EXPECT_EQ(container->AddViewer(nullptr), E_INVALIDARG);
  // SetUp has already put this viewer in the scene, so adding it again is the repeat. The count
  // below shows that neither refused call changed the container.
  EXPECT_EQ(container->AddViewer(left.get()), E_INVALIDARG);
  LONG count = 0;
  ViewersOf(build.scene())->GetCount(&count);
  EXPECT_EQ(count, 3);
}

TEST_F(Viewers, EachViewerHoldsItsOwnLibraryCamera) {
  ComPtr<ICamera> mainCamera = CameraOf(main.get());
  ComPtr<ICamera> leftCamera = CameraOf(left.get());
  ASSERT_TRUE(mainCamera && leftCamera);
  EXPECT_FALSE(com_same_object(mainCamera.get(), leftCamera.get()));
  // mainCamera still holds its reference here, so equal addresses mean the same live object and
  // not a new one placed at a freed address.
  EXPECT_EQ(CameraOf(main.get()).get(), mainCamera.get());  // the same camera every time
  // The camera is the library's Camera class, made through its class factory.
  ComPtr<IClassID> classId = mainCamera.query<IClassID>();
  ASSERT_TRUE(classId);
  CLSID clsid{};
  ASSERT_EQ(classId->GetCLSID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Camera);
  EXPECT_TRUE(mainCamera.query<ICamera3>());
  EXPECT_EQ(main->GetCamera(nullptr), E_POINTER);
}

// Two counters are checked: one for every redraw and one for those asked to happen at once. For
// the main viewer, VARIANT_TRUE and VARIANT_FALSE give a total of 2, and Refresh makes it 3. Only
// VARIANT_TRUE and Refresh count as immediate, which gives 2.
TEST_F(Viewers, RedrawsAreCountedAndRefreshRedrawsEveryViewerAtOnce) {
  EXPECT_EQ(vistaro::RedrawCount(main.get()), 0);
  main->Redraw(VARIANT_TRUE);
  main->Redraw(VARIANT_FALSE);
  EXPECT_EQ(vistaro::RedrawCount(main.get()), 2);
  EXPECT_EQ(vistaro::RedrawCount(left.get()), 0);

  ASSERT_EQ(com_query<IHostViewRefresh>(build.scene())->Refresh(), S_OK);
  LONG total = 0, now = 0;
  ASSERT_EQ(main.query<IVistaroViewer>()->GetRedrawCount(&total, &now), S_OK);
  EXPECT_EQ(total, 3);
  EXPECT_EQ(now, 2);
  // The top viewer had no redraw of its own, so its single count comes from Refresh.
  EXPECT_EQ(vistaro::RedrawCount(top.get()), 1);
}

TEST_F(Viewers, CaptionCanBeChanged) {
  BString caption(u"Side");
  ASSERT_EQ(left->SetCaption(caption), S_OK);
  EXPECT_EQ(CaptionOf(left.get()), "Side");
  EXPECT_EQ(left->GetCaption(nullptr), E_POINTER);
}

// Asks the viewer for its camera on each call, so the value read is the current one. The temporary
// pointers live until the end of the whole expression, which covers the call made through them.
double CameraExaggeration(IHostViewer* viewer) {
  double factor = 0;
  EXPECT_EQ(CameraOf(viewer).query<ICameraInternal>()->GetVerticalExaggeration(&factor), S_OK);
  return factor;
}

// Covers both orders: main and top exist before the factor is set, while "Later" is made
// afterwards and must pick up the factor already in force. 2.5 is exact in binary, so plain
// equality is enough.
TEST_F(Viewers, CamerasFollowTheScenesVerticalExaggeration) {
  ASSERT_EQ(SceneGraphOf(build.scene())->SetVerticalExaggeration(2.5), S_OK);
  EXPECT_EQ(CameraExaggeration(main.get()), 2.5);
  EXPECT_EQ(CameraExaggeration(top.get()), 2.5);
  ComPtr<IHostViewer> later = build.Viewer(u"Later");
  ASSERT_TRUE(later);
  EXPECT_EQ(CameraExaggeration(later.get()), 2.5);
}

// Reaches the window through the scene's interface, not the vistaro helpers. A client rectangle
// starts at 0,0, so right and bottom are its width and height; the -1 start keeps an unfilled
// result from passing for a size.
RECT ClientRectOf(IHostScene* scene, IHostViewer* viewer) {
  LONG window = 0;
  EXPECT_EQ(com_query<IHostViewerWindows>(scene)->GetViewerWindow(viewer, &window), S_OK);
  RECT rect{-1, -1, -1, -1};
  EXPECT_TRUE(GetClientRect(HwndFromLong(window), &rect));
  return rect;
}

TEST_F(Viewers, EachViewerHasAWindowOfItsOwnWhoseSizeTheHostSets) {
  const RECT first = ClientRectOf(build.scene(), main.get());
  EXPECT_EQ(first.right, 640);
  EXPECT_EQ(first.bottom, 480);
  ASSERT_EQ(vistaro::SetViewerWindowSize(left.get(), 10, 5), S_OK);
  const RECT second = ClientRectOf(build.scene(), left.get());
  EXPECT_EQ(second.right, 10);
  EXPECT_EQ(second.bottom, 5);
  // Resizing the left viewer to 10 by 5 must not touch the main viewer's 640 by 480.
  EXPECT_EQ(ClientRectOf(build.scene(), main.get()).right, 640);
  EXPECT_NE(vistaro::ViewerWindow(main.get()), vistaro::ViewerWindow(left.get()));
  LONG window = 0;
  ASSERT_EQ(com_query<IHostViewerWindows>(build.scene())->GetViewerWindow(top.get(), &window), S_OK);
  EXPECT_EQ(HwndFromLong(window), vistaro::ViewerWindow(top.get()));
}

TEST_F(Viewers, GetViewerWindowRefusesViewersOfOtherScenes) {
  ComPtr<IHostViewerWindows> windows = com_query<IHostViewerWindows>(build.scene());
  ComPtr<IHostViewer> stranger;
  // Made directly and not through the scene builder, so this viewer is not among the scene's own.
  ASSERT_EQ(vistaro::CreateViewer(u"Stranger", stranger.put()), S_OK);
  // Starts at a nonzero value so that the 0 checked below proves the refused call cleared the
  // output.
  LONG window = 7;
  EXPECT_EQ(windows->GetViewerWindow(stranger.get(), &window), E_INVALIDARG);
  EXPECT_EQ(window, 0);
  EXPECT_EQ(windows->GetViewerWindow(nullptr, &window), E_INVALIDARG);
  EXPECT_EQ(windows->GetViewerWindow(main.get(), nullptr), E_POINTER);
  EXPECT_EQ(vistaro::SetViewerWindowSize(nullptr, 1, 1), E_INVALIDARG);
  EXPECT_EQ(vistaro::ViewerWindow(nullptr), nullptr);
}

TEST(ViewerApi, AViewersWindowGoesWithIt) {
  ComPtr<IHostViewer> viewer;
  ASSERT_EQ(vistaro::CreateViewer(u"Brief", viewer.put()), S_OK);
  const HWND window = vistaro::ViewerWindow(viewer.get());
  RECT rect{};
  ASSERT_TRUE(GetClientRect(window, &rect));
  // Drops the reference this test holds. The handle was copied out beforehand, so it can still be
  // tried once the viewer is gone, and GetClientRect fails on a destroyed window.
  viewer = nullptr;
  EXPECT_FALSE(GetClientRect(window, &rect));
}

// Needs no scene: camera and caption must be there straight after CreateViewer.
TEST(ViewerApi, AViewerMadeAloneHasACameraAndCaption) {
  ComPtr<IHostViewer> viewer;
  ASSERT_EQ(vistaro::CreateViewer(u"Solo", viewer.put()), S_OK);
  EXPECT_TRUE(CameraOf(viewer.get()));
  EXPECT_EQ(CaptionOf(viewer.get()), "Solo");
  EXPECT_EQ(vistaro::CreateViewer(u"x", nullptr), E_POINTER);
}

}  // namespace
