/*
 * Saves and loads animation files through a utility object made anew for each call, and turns a
 * scene's animation into bytes that can be compared. A generation number travels inside the
 * animation itself: GiveGeneration stores it as the environment's duration, and
 * AnimationGeneration loads the file into a fresh scene and reads it back. GenerationLayout
 * depends on the number alone, so a writer and a checker choose the same layout without passing it
 * along.
 */
#include "animation_file_faults.h"

#include "obcore/obcore.h"
#include "platform/memstream.h"
#include "stratix/interfaces/stratix.h"

namespace faults_test {

namespace {

// What an object's IPersistStream writes into a new memory stream; empty when it fails.
Bytes Saved(IUnknown* object) {
  ComPtr<IPersistStream> persist = com_query<IPersistStream>(object);
  ComPtr<IStream> stream;
  if (!persist || FAILED(CreateMemoryStream(stream.put())) ||
      FAILED(persist->Save(stream.get(), FALSE)))
    return {};
  STATSTG stat{};
  // Save leaves the position behind what it wrote, so without the seek back to the start the read
  // below would miss the saved bytes.
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) ||
      FAILED(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr)))
    return {};
  Bytes bytes(std::size_t(stat.cbSize.QuadPart));
  ULONG read = 0;
  if (!bytes.empty() && FAILED(stream->Read(bytes.data(), ULONG(bytes.size()), &read))) return {};
  // A short read cuts the vector to what arrived; otherwise zero padding would count as saved
  // data.
  bytes.resize(read);
  return bytes;
}

}  // namespace

ComPtr<IKxAnimationUtilsImplPriv> AnimationUtils() {
  return ObCreate<IKxAnimationUtilsImplPriv>(CLSID_SceneAnimationUtils);
}

BString PathText(const std::filesystem::path& file) { return BString(file.u16string().c_str()); }

HRESULT SaveAnimationFile(IUnknown* scene, const std::filesystem::path& file, LONG version) {
  ComPtr<IKxAnimationUtilsImplPriv> utils = AnimationUtils();
  if (!utils) return E_FAIL;
  // The temporary BString lives until the end of this full expression, so its BSTR is valid
  // throughout the call.
  return utils->SaveAnimationFile(scene, PathText(file).get(), version);
}

HRESULT LoadAnimationFile(IUnknown* scene, const std::filesystem::path& file) {
  ComPtr<IKxAnimationUtilsImplPriv> utils = AnimationUtils();
  if (!utils) return E_FAIL;
  return utils->LoadAnimationFile(scene, PathText(file).get());
}

SceneAnimation AnimationOf(const test_support::AnimatedScene& scene) {
  return {Saved(scene.Extension().get()),
          Saved(ObCreate<IUnknown>(CLSID_VwAnimationEnvironment).get())};
}

bool AnimateWithMoreTracks(test_support::AnimatedScene& scene, uint64_t extra) {
  ComPtr<IHostAnimationTracks> tracks = com_query<IHostAnimationTracks>(scene.scene());
  if (!scene.Animate() || !tracks) return false;
  for (uint64_t i = 0; i < extra; ++i) {
    ComPtr<IKxAnimationTrack> more = test_support::CameraFlightTrack();
    if (!more || FAILED(tracks->AddTrack(more.get()))) return false;
  }
  return true;
}

bool GiveGeneration(test_support::AnimatedScene& scene, uint64_t generation) {
  ComPtr<IKxAnimationEnvironment> environment = scene.Environment();
  // Generation 7, for example, gets 7 % 4 = 3 extra tracks and the duration 7.0.
  return AnimateWithMoreTracks(scene, generation % 4) && environment &&
         SUCCEEDED(environment->SetDoubleSetting(double(generation)));
}

LONG GenerationLayout(uint64_t generation) {
  return generation % 2 ? kLegacyLayout : kCurrentLayout;
}

uint64_t AnimationGeneration(const std::filesystem::path& file) {
  test_support::AnimatedScene scene;
  ComPtr<IKxAnimationEnvironment> environment = scene.Environment();
  double duration = 0;
  // The environment is fetched before the load and read after it, so the load must fill that same
  // object. Writing !(duration >= 0) also rejects NaN, which has no defined conversion to
  // uint64_t.
  if (!environment || LoadAnimationFile(scene.scene(), file) != S_OK ||
      FAILED(environment->GetDoubleSetting(&duration)) || !(duration >= 0))
    return 0;
  return uint64_t(duration);
}

}  // namespace faults_test
