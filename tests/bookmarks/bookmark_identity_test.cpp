// The bookmark as an object: its interfaces, names, kind, class identifier, document
// versions and animation type.
#include "bookmarks_support.h"

#include "stratix/interfaces/animation_type.h"
#include "stratix/interfaces/classes.h"
#include "stratix/interfaces/document_version.h"

namespace bookmark_test {
namespace {

using BookmarkIdentity = BookmarkTest;

// Follows the COM identity rule: whichever interface is asked, querying it for IUnknown must give
// the same pointer. A face implemented by a separate helper object would fail here.
TEST_F(BookmarkIdentity, AnswersItsInterfacesAsOneObject) {
  ComPtr<IBookmark3D> bookmark = NewBookmark();
  ASSERT_TRUE(bookmark);
  ComPtr<IUnknown> identity = As<IUnknown>(bookmark.get());
  const IID* iids[] = {&IID_IBookmark3D,        &IID_IKeyframe,         &IID_IKxKeyframe,
                       &IID_IKxKeyframeUI,       &IID_IKxKeyframeViewPriv, &IID_IBookmarkToKeyframe,
                       &IID_ISpatialBookmark,    &IID_IPersistStream,    &IID_IPersist,
                       &IID_IClone,              &IID_IDocumentVersionSupport};
  for (const IID* iid : iids) {
    ComPtr<IUnknown> face;
    ASSERT_EQ(bookmark->QueryInterface(*iid, face.put_void()), S_OK);
    EXPECT_EQ(As<IUnknown>(face.get()).get(), identity.get());
  }
  ComPtr<IUnknown> none;
  // A bookmark is not a camera. The refusal must also leave the out pointer null, so that callers
  // cannot release something they never received.
  EXPECT_EQ(bookmark->QueryInterface(IID_ICamera, none.put_void()), E_NOINTERFACE);
  EXPECT_FALSE(none);
}

// The name is set through one interface and read through three, which would fail if any of them
// kept a copy of its own. Before that, an unnamed bookmark returns S_OK with an empty string, not
// an error.
TEST_F(BookmarkIdentity, OneNameForEveryFace) {
  ComPtr<IBookmark3D> bookmark = NewBookmark();
  ComPtr<ISpatialBookmark> spatial = As<ISpatialBookmark>(bookmark.get());
  ComPtr<IKxKeyframe> kx = As<IKxKeyframe>(bookmark.get());
  BString name;
  ASSERT_EQ(bookmark->GetName(&name), S_OK);
  EXPECT_TRUE(name.IsEmpty());

  BString text(u"Harbour view");
  ASSERT_EQ(spatial->SetName(text), S_OK);
  BString a, b, c;
  EXPECT_EQ(bookmark->GetName(&a), S_OK);
  EXPECT_EQ(spatial->GetName(&b), S_OK);
  EXPECT_EQ(kx->GetName(&c), S_OK);
  EXPECT_EQ(a.utf8(), "Harbour view");
  EXPECT_EQ(b.utf8(), "Harbour view");
  EXPECT_EQ(c.utf8(), "Harbour view");

  EXPECT_EQ(bookmark->GetName(nullptr), E_POINTER);
  EXPECT_EQ(spatial->GetName(nullptr), E_POINTER);
}

// The kind name is a fixed text that does not depend on the bookmark's own name.
// UnsupportedOperation gives E_FAIL for null and for a real object alike, so its arguments make no
// difference.
TEST_F(BookmarkIdentity, KindNameAndUnsupportedOperation) {
  ComPtr<ISpatialBookmark> spatial = As<ISpatialBookmark>(NewBookmark().get());
  BString kind;
  ASSERT_EQ(spatial->GetKindName(&kind), S_OK);
  EXPECT_EQ(kind.utf8(), "3D Bookmarks");
  EXPECT_EQ(spatial->GetKindName(nullptr), E_POINTER);
  EXPECT_EQ(spatial->UnsupportedOperation(nullptr, 0), E_FAIL);
  EXPECT_EQ(spatial->UnsupportedOperation(spatial.get(), 7), E_FAIL);
}

TEST_F(BookmarkIdentity, ClassIdentifierThroughIPersist) {
  ComPtr<IPersist> persist = As<IPersist>(NewBookmark().get());
  // Zeroed first, so that a match can only come from the call.
  CLSID clsid{};
  ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Bookmark3D);
  EXPECT_EQ(persist->GetClassID(nullptr), E_POINTER);
}

// The list runs from 0 up to 99, to show that the answer does not depend on the version number.
TEST_F(BookmarkIdentity, StorableInEveryDocumentVersion) {
  ComPtr<IDocumentVersionSupport> versions = As<IDocumentVersionSupport>(NewBookmark().get());
  for (LONG version : {0, 1, 2, 3, 4, 99}) {
    // Starts as the opposite of the expected answer, so a call that writes nothing is caught on
    // each pass.
    VARIANT_BOOL supported = VARIANT_FALSE;
    EXPECT_EQ(versions->SupportsDocumentVersion(version, &supported), S_OK);
    EXPECT_EQ(supported, VARIANT_TRUE);
    // Nothing stands in for the bookmark: the out-argument is left as it was.
    IUnknown* standIn = reinterpret_cast<IUnknown*>(0x1);
    // The marker 0x1 is only compared, never dereferenced. It is kept in a raw pointer because a
    // ComPtr would try to release it. As S_OK comes back with the argument untouched, a caller has
    // to set its pointer before calling.
    EXPECT_EQ(versions->GetObjectForDocumentVersion(version, &standIn), S_OK);
    EXPECT_EQ(standIn, reinterpret_cast<IUnknown*>(0x1));
  }
  EXPECT_EQ(versions->SupportsDocumentVersion(1, nullptr), E_POINTER);
  EXPECT_EQ(versions->GetObjectForDocumentVersion(1, nullptr), E_POINTER);
}

// Two separate bookmarks must hand out the very same type object, so pointers are compared here,
// not class identifiers.
TEST_F(BookmarkIdentity, AnimationTypeIsTheThreadsCameraType) {
  ComPtr<IKeyframe> keyframe = KeyframeOf(NewBookmark().get());
  ComPtr<IAnimationType> first, second;
  ASSERT_EQ(keyframe->GetAnimationType(first.put()), S_OK);
  ASSERT_EQ(KeyframeOf(NewBookmark().get())->GetAnimationType(second.put()), S_OK);
  EXPECT_EQ(first.get(), second.get());
  ComPtr<IUidObject> id;
  // The type names its class through an identifier object, from which the GUID is then read. The
  // sub type is fetched because the call returns it, but it is not checked.
  ASSERT_EQ(first->GetClassId(id.put()), S_OK);
  GUID guid{};
  LONG subType = 0;
  ASSERT_EQ(id->GetGuid(&guid, &subType), S_OK);
  EXPECT_EQ(guid, CLSID_AnimationTypeCamera);

  // This face has a GetAnimationType of its own that returns a different interface, so it is
  // tested separately.
  ComPtr<IKxAnimationType> kx;
  ASSERT_EQ(As<IKxKeyframe>(keyframe.get())->GetAnimationType(kx.put()), S_OK);
  EXPECT_TRUE(kx);
  EXPECT_EQ(keyframe->GetAnimationType(nullptr), E_POINTER);
}

TEST_F(BookmarkIdentity, ObjectIsNeverChanged) {
  ComPtr<IKxKeyframe> kx = As<IKxKeyframe>(NewBookmark().get());
  // Starts as VARIANT_TRUE, so the expected VARIANT_FALSE has to be written by the call.
  VARIANT_BOOL changed = VARIANT_TRUE;
  EXPECT_EQ(kx->GetObjectChanged(&changed), S_OK);
  EXPECT_EQ(changed, VARIANT_FALSE);
  EXPECT_EQ(kx->GetObjectChanged(nullptr), E_POINTER);
}

}  // namespace
}  // namespace bookmark_test
