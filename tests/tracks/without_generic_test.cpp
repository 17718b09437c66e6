// The track and environment wrappers in a host without the generic animation component:
// they are made without a generic object, and every forwarded operation then reports
// E_UNEXPECTED instead of calling through nothing; the answers of their own stay.
#include "obcore/obcore.h"
#include "stratix/interfaces/stratix.h"
#include "support/test_main.h"

#include <gtest/gtest.h>

// C linkage makes the name match the library's export. main registers this function, and the
// tests' ObCreate calls depend on that.
extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);  // libstratix.so

namespace {

// The check here does not stop the test, so callers assert the pointer again before using it.
template <class I>
ComPtr<I> Made(REFCLSID clsid) {
  ComPtr<I> made = ObCreate<I>(clsid);
  EXPECT_TRUE(made);
  return made;
}

TEST(WithoutGeneric, TheTrackReportsUnexpected) {
  ComPtr<IAnimationTrack> track = Made<IAnimationTrack>(CLSID_AnimationTrack);
  ASSERT_TRUE(track);
  BString name;
  ComPtr<IAnimationType> type;
  ComPtr<IKeyframe> keyframe;
  LONG count = 0;
  EXPECT_EQ(track->GetName(&name), E_UNEXPECTED);
  EXPECT_EQ(track->GetAnimationType(type.put()), E_UNEXPECTED);
  EXPECT_EQ(track->KeyframesOperation05(&count), E_UNEXPECTED);
  EXPECT_EQ(track->GetKeyframe(0, keyframe.put()), E_UNEXPECTED);
  EXPECT_EQ(track->TrackOperation23(nullptr, 1), E_UNEXPECTED);
  // The operations of the generic interfaces are reached by querying the same wrapper, and they
  // must fail in the same way.
  EXPECT_EQ(com_query<IKxAnimationTrack>(track.get())->TrackOperation22(nullptr), E_UNEXPECTED);
  EXPECT_EQ(com_query<IKxAnimationTrackKeyframes>(track.get())->RefreshKeyframes(), E_UNEXPECTED);
  // A null out-argument is reported ahead of the absent generic object; the same call with a valid
  // pointer gave E_UNEXPECTED above.
  EXPECT_EQ(track->GetKeyframe(0, nullptr), E_POINTER);

  ComPtr<IPersistStream> persist = com_query<IPersistStream>(track.get());
  CLSID clsid{};
  // The class id needs no generic object, and it names the generic track's class, not the
  // wrapper's CLSID_AnimationTrack.
  EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_GenericAnimationTrack);
  EXPECT_EQ(persist->IsDirty(), E_UNEXPECTED);
  // Here the order is the other way round: the null stream does not turn the answer into
  // E_POINTER.
  EXPECT_EQ(persist->Save(nullptr, TRUE), E_UNEXPECTED);

  // Document versions: S_OK and nothing written; null out-arguments still E_POINTER.
  ComPtr<IDocumentVersionSupport> versions = com_query<IDocumentVersionSupport>(track.get());
  // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a write of either would show.
  VARIANT_BOOL supported = 7;
  // A non-null marker that is only compared, never dereferenced. Starting from null would hide a
  // call that writes null.
  IUnknown* standIn = reinterpret_cast<IUnknown*>(0x10);
  EXPECT_EQ(versions->SupportsDocumentVersion(1, &supported), S_OK);
  EXPECT_EQ(supported, 7);
  EXPECT_EQ(versions->GetObjectForDocumentVersion(1, &standIn), S_OK);
  EXPECT_EQ(standIn, reinterpret_cast<IUnknown*>(0x10));
  EXPECT_EQ(versions->SupportsDocumentVersion(1, nullptr), E_POINTER);
}

TEST(WithoutGeneric, TheEnvironmentReportsUnexpected) {
  ComPtr<IVwAnimationEnvironment2> environment =
      Made<IVwAnimationEnvironment2>(CLSID_VwAnimationEnvironment);
  ASSERT_TRUE(environment);
  double seconds = 0;
  IAnimationType* type = nullptr;
  EXPECT_EQ(environment->GetDoubleSetting(&seconds), E_UNEXPECTED);
  EXPECT_EQ(environment->SetCountSetting(2), E_UNEXPECTED);
  EXPECT_EQ(environment->GetAnimationType(&type), E_UNEXPECTED);
  ComPtr<IKxAnimationEnvironment> generic = com_query<IKxAnimationEnvironment>(environment.get());
  EXPECT_EQ(generic->EnvironmentOperation28(), E_UNEXPECTED);
  // Unlike operation 28, these two answer for themselves and succeed without a generic object.
  EXPECT_EQ(generic->EnvironmentOperation29(), S_OK);
  EXPECT_EQ(generic->EnvironmentOperation30(), S_OK);

  ComPtr<IPersistStream> persist = com_query<IPersistStream>(environment.get());
  // S_OK from IsDirty means changed. The environment wrapper gives this answer itself, where the
  // track's reports E_UNEXPECTED.
  EXPECT_EQ(persist->IsDirty(), S_OK);
  EXPECT_EQ(persist->Load(nullptr), E_UNEXPECTED);
  // Preset to 5 to show that GetSizeMax succeeds without touching the size.
  ULARGE_INTEGER size{5};
  EXPECT_EQ(persist->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size.QuadPart, 5u);
  VARIANT_BOOL supported = 7;
  EXPECT_EQ(
      com_query<IDocumentVersionSupport>(environment.get())->SupportsDocumentVersion(2, &supported),
      S_OK);
  EXPECT_EQ(supported, 7);
}

}  // namespace

int main(int argc, char** argv) {
  // The library is the only component this host announces.
  ObRegisterClassProvider(&DllGetClassObject);
  // The provider must be registered before the tests run and stay so until they end. The result is
  // held in a variable so that unregistering can come before the return.
  const int result = test_support::RunTests(argc, argv, {.name = "tracks-without-generic"});
  ObUnregisterClassProvider(&DllGetClassObject);
  return result;
}
