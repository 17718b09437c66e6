/*
 * Chooses the fault positions a sweep tries and supplies the tables of classes it can run over. A
 * CreatableClass pairs an identifier with the entry point that serves it, and CreateThroughFactory
 * goes from that entry point to a factory and on to the object. A PersistentClass has two makers:
 * one for an object with content, whose stream SavedBytes can take, and one for a new object to
 * load such bytes into. Both tables are function-local statics, built on the first call and shared
 * from then on.
 */
#include "faults_support.h"

#include "kxanimation/kxanimation.h"
#include "obcore/obcore.h"
#include "platform/com_object.h"
#include "platform/memstream.h"
#include "stratix/interfaces/stratix.h"
#include "support/animated_scene.h"
#include "support/geometry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace faults_test {

// With a total of 1003 the stride is (1003 - 64) / 200 = 4: the points are 1 to 64, then 68, 72
// and so on to 1000, and 1003 is appended. A total of 0 gives an empty list.
std::vector<uint64_t> SweepPoints(uint64_t total) {
  constexpr uint64_t kDense = 64, kStrided = 200;
  std::vector<uint64_t> points;
  const char* mode = std::getenv("STRATIX_FAULT_SWEEP");
  const bool full = mode && std::strcmp(mode, "full") == 0;
  // The lower bound of 1 matters for totals from 65 to 263, where the division gives 0 and the
  // loop below would never advance past 64.
  const uint64_t stride =
      full || total <= kDense ? 1 : std::max<uint64_t>(1, (total - kDense) / kStrided);
  for (uint64_t n = 1; n <= total; n += n < kDense ? 1 : stride) points.push_back(n);
  // The stride can step over the total, and the last position must be tried whatever the stride.
  if (!points.empty() && points.back() != total) points.push_back(total);
  return points;
}

const std::vector<CreatableClass>& CreatableClasses() {
  // Entries hold the addresses of the identifiers, not copies, so those must outlive the table.
  static const std::vector<CreatableClass> classes = {
      {"Camera", &test_support::LibraryGetClassObject, &CLSID_Camera},
      {"Bookmark3D", &test_support::LibraryGetClassObject, &CLSID_Bookmark3D},
      {"LayerKeyframe", &test_support::LibraryGetClassObject, &CLSID_LayerKeyframe},
      {"SceneKeyframe", &test_support::LibraryGetClassObject, &CLSID_SceneKeyframe},
      {"VwAnimationEnvironment", &test_support::LibraryGetClassObject,
       &CLSID_VwAnimationEnvironment},
      {"AnimationTypeCamera", &test_support::LibraryGetClassObject, &CLSID_AnimationTypeCamera},
      {"AnimationTypeLayer", &test_support::LibraryGetClassObject, &CLSID_AnimationTypeLayer},
      {"AnimationTypeScene", &test_support::LibraryGetClassObject, &CLSID_AnimationTypeScene},
      {"AnimationTrack", &test_support::LibraryGetClassObject, &CLSID_AnimationTrack},
      {"SceneAnimationUtils", &test_support::LibraryGetClassObject, &CLSID_SceneAnimationUtils},
      {"GenericAnimationTrack", &KxAnimationGetClassObject, &CLSID_GenericAnimationTrack},
      {"GenericAnimationEnvironment", &KxAnimationGetClassObject,
       &CLSID_GenericAnimationEnvironment},
      {"GenericAnimationPlayer", &KxAnimationGetClassObject, &CLSID_GenericAnimationPlayer},
      {"PointGeometry", &ObGetClassObject, &CLSID_PointGeometry},
      {"EnvelopeGeometry", &ObGetClassObject, &CLSID_EnvelopeGeometry},
      {"Vector3DGeometry", &ObGetClassObject, &CLSID_Vector3DGeometry},
      {"RayGeometry", &ObGetClassObject, &CLSID_RayGeometry},
      {"PolylineGeometry", &ObGetClassObject, &CLSID_PolylineGeometry},
      {"ObjectArray", &ObGetClassObject, &CLSID_ObjectArray},
      {"LongArray", &ObGetClassObject, &CLSID_LongArray},
      {"StringArray", &ObGetClassObject, &CLSID_StringArray},
      {"RgbColor", &ObGetClassObject, &CLSID_RgbColor},
      {"UidObject", &ObGetClassObject, &CLSID_UidObject},
      {"ObjectStream", &ObGetClassObject, &CLSID_ObjectStream},
  };
  return classes;
}

HRESULT CreateThroughFactory(const CreatableClass& c, ComPtr<IUnknown>& object) {
  // Cleared first, so that a failure to get the factory cannot leave the caller holding an object
  // from an earlier call.
  object.reset();
  ComPtr<IClassFactory> factory;
  HRESULT hr = c.getClassObject(*c.clsid, IID_IClassFactory, factory.put_void());
  if (FAILED(hr)) return hr;
  // Success with a null pointer is turned into an error here and after CreateInstance, so a caller
  // may use the object whenever the result is a success.
  if (!factory) return E_UNEXPECTED;
  hr = factory->CreateInstance(nullptr, IID_IUnknown, object.put_void());
  if (SUCCEEDED(hr) && !object) return E_UNEXPECTED;
  return hr;
}

bool LibraryIdle() { return DllCanUnloadNow() == S_OK; }

namespace {

// The sequence store's two operations as a stream face.
class SequencesAsStream final : public platform::ComObject<IPersistStream> {
 public:
  explicit SequencesAsStream(ComPtr<ISequenceStore> store) : store_(std::move(store)) {}
  HRESULT GetClassID(CLSID* clsid) override {
    *clsid = GUID_NULL;
    return S_OK;
  }
  // For IPersistStream S_OK means changed since the last save, so a caller that asks first will
  // still save.
  HRESULT IsDirty() override { return S_OK; }
  HRESULT Load(IStream* stream) override { return store_->LoadSequences(stream); }
  // The clear-dirty flag is ignored because the adapter keeps no dirty state.
  HRESULT Save(IStream* stream, BOOL) override { return store_->SaveSequences(stream); }
  HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }

 private:
  // This reference holds the store after the local scene that supplied it, in the SceneSequences
  // makers below, has gone out of scope.
  ComPtr<ISequenceStore> store_;
};

ComPtr<IPersistStream> Persist(IUnknown* object) { return com_query<IPersistStream>(object); }

// The result of ObCreate is dropped, so a null pointer is the one sign of failure a caller gets.
template <class I>
ComPtr<I> Made(REFCLSID clsid) {
  ComPtr<I> made;
  ObCreate(clsid, made);
  return made;
}

ComPtr<IPersistStream> FilledCamera() {
  ComPtr<ICamera3> camera = Made<ICamera3>(CLSID_Camera);
  if (!camera) return {};
  camera->SetViewport(0, 0, 640, 480);
  camera->ZoomToExtent(test_support::MakeEnvelope(0, 0, 0, 500, 400, 80).get());
  camera->SetProjectionType(CameraProjectionOrtho);
  // This extent differs from the one zoomed to above, so the two settings cannot be mistaken for
  // each other.
  camera->SetOrthoExtent(test_support::MakeEnvelope(50, 50, 0, 300, 250, 0).get());
  camera->SetStereoMode(2);
  return Persist(camera.get());
}

// FilledCamera returns the camera's stream face, so ICamera is queried from it again for the
// capture. If the camera cannot be made, the result is empty rather than a bookmark without one.
ComPtr<IPersistStream> FilledBookmark() {
  ComPtr<IBookmark3D> bookmark = Made<IBookmark3D>(CLSID_Bookmark3D);
  ComPtr<IPersistStream> camera = FilledCamera();
  if (!bookmark || !camera) return {};
  bookmark->CaptureCamera(com_query<ICamera>(camera.get()).get());
  bookmark->SetName(BString(u"Saved view"));
  return Persist(bookmark.get());
}

// An animated host, for its animation and sequences.
struct Animated {
  // The body runs after both members are initialised, so host exists when Animate is called and
  // the result replaces the default false.
  Animated() { animated = host.Animate(); }
  test_support::AnimatedScene host;
  bool animated = false;
};

}  // namespace

const std::vector<PersistentClass>& PersistentClasses() {
  // The entries store functions, not objects: building the table creates none of the listed
  // classes, and each call of a maker creates its own, so one test's load cannot alter what
  // another one saves. The makers with a null check report failure as an empty pointer.
  static const std::vector<PersistentClass> classes = {
      {"Camera", [] { return Persist(Made<IUnknown>(CLSID_Camera).get()); }, &FilledCamera},
      {"Bookmark3D", [] { return Persist(Made<IUnknown>(CLSID_Bookmark3D).get()); },
       &FilledBookmark},
      {"AnimationTrack", [] { return Persist(Made<IUnknown>(CLSID_AnimationTrack).get()); },
       [] {
         // The camera track as the library's wrapper around it.
         ComPtr<IKxAnimationTrack> generic = test_support::CameraFlightTrack();
         ComPtr<IAnimationTrackPriv> track = Made<IAnimationTrackPriv>(CLSID_AnimationTrack);
         if (!generic || !track) return ComPtr<IPersistStream>();
         track->SetInnerTrack(generic.get());
         return Persist(track.get());
       }},
      {"VwAnimationEnvironment",
       [] { return Persist(Made<IUnknown>(CLSID_VwAnimationEnvironment).get()); },
       [] {
         ComPtr<IVwAnimationEnvironment> environment =
             Made<IVwAnimationEnvironment>(CLSID_VwAnimationEnvironment);
         // The settings belong to the generic interface, so it is queried from the library's
         // environment; the object saved below is the same one.
         ComPtr<IKxAnimationEnvironment> generic =
             com_query<IKxAnimationEnvironment>(environment.get());
         if (!generic) return ComPtr<IPersistStream>();
         generic->SetDoubleSetting(12.5);
         generic->SetIntervalSetting(1, 9);
         return Persist(environment.get());
       }},
      {"GenericAnimationTrack",
       [] { return Persist(Made<IUnknown>(CLSID_GenericAnimationTrack).get()); },
       [] { return Persist(test_support::CameraFlightTrack().get()); }},
      {"GenericAnimationEnvironment",
       [] { return Persist(Made<IUnknown>(CLSID_GenericAnimationEnvironment).get()); },
       [] {
         ComPtr<IKxAnimationEnvironment> environment =
             Made<IKxAnimationEnvironment>(CLSID_GenericAnimationEnvironment);
         if (!environment) return ComPtr<IPersistStream>();
         environment->SetDoubleSetting(7);
         environment->SetFlagSetting(VARIANT_TRUE);
         return Persist(environment.get());
       }},
      {"EnvelopeGeometry", [] { return Persist(Made<IUnknown>(CLSID_EnvelopeGeometry).get()); },
       [] { return Persist(test_support::MakeEnvelope(1, 2, 3, 40, 50, 60).get()); }},
      {"SceneAnimation",
       [] {
         test_support::AnimatedScene host;
         // The scene is destroyed on return, and the returned pointer's own reference keeps the
         // extension alive beyond it.
         return Persist(host.Extension().get());
       },
       [] {
         Animated a;
         // A scene that could not be animated gives an empty pointer, so it does not pass for a
         // filled one.
         return a.animated ? Persist(a.host.Extension().get()) : ComPtr<IPersistStream>();
       }},
      {"SceneSequences",
       [] {
         test_support::AnimatedScene host;
         return ComPtr<IPersistStream>::adopt(new SequencesAsStream(host.SequenceStore()));
       },
       [] {
         Animated a;
         if (!a.animated) return ComPtr<IPersistStream>();
         return ComPtr<IPersistStream>::adopt(new SequencesAsStream(a.host.SequenceStore()));
       }},
  };
  return classes;
}

// The bytes are returned even when Save fails, and are then whatever it had written by that point.
// A caller that must tell a partial stream from a whole one has to pass hr.
ByteVector SavedBytes(IPersistStream* object, HRESULT* hr) {
  ComPtr<IStream> stream = test_support::MemoryStream();
  const HRESULT saved = object->Save(stream.get(), FALSE);
  if (hr) *hr = saved;
  return test_support::StreamBytes(stream.get());
}

std::string TestName(const char* name) { return name; }

}  // namespace faults_test
