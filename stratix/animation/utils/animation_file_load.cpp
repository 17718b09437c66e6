// Loading an animation file. Nothing is ever written back: the storage is read-only and
// released without Commit.
//
// A failed load leaves the scene's animation as it was. In the current layout the
// extension's Load takes the whole stream or nothing. In the legacy layout two objects
// change, so the one that can fail late goes first: the environment record is read (into
// the thread's VwAnimationEnvironment, whose state is kept aside and put back if the rest
// fails), then the sequence store replaces the scene's tracks (all or nothing), and only then
// do the settings reach the scene's environment.
#include "animation/utils/animation_file.h"
#include "animation/utils/environment_settings.h"
#include "animation/utils/scene_animation_utils.h"

#include "obcore/obcore.h"
#include "platform/memstream.h"
#include "stratix/interfaces/environment.h"

#include <optional>

namespace stratix::animation_file {

namespace {

// The file as a storage: a compound file opened, anything else converted (its bytes become
// the stream "CONTENTS", which no layout reads). The storage function's failure is returned.
HRESULT OpenAnimationStorage(const OLECHAR* path, ComPtr<IStorage>& storage) {
  const HRESULT kind = StgIsStorageFile(path);
  const HRESULT hr = kind == S_FALSE
                         ? StgCreateDocfile(path, kConvertMode, 0, storage.put())
                         : StgOpenStorage(path, nullptr, kOpenMode, nullptr, 0, storage.put());
  return FAILED(hr) ? Failed(hr, kLoadOperation, "file cannot be opened", hr) : S_OK;
}

// The named stream: S_OK; S_FALSE (and no stream) when the file holds none of that name.
// Any other failure (no memory) ends the load, E_FAIL: which layout a file has, and whether
// it carries the environment, must not depend on the memory left.
HRESULT OpenStream(IStorage* storage, const OLECHAR* name, ComPtr<IStream>& stream) {
  const HRESULT hr = storage->OpenStream(name, nullptr, kReadStreamMode, 0, stream.put());
  if (SUCCEEDED(hr)) return S_OK;
  stream.reset();
  return hr == STG_E_FILENOTFOUND ? S_FALSE
                                  : Failed(E_FAIL, kLoadOperation, "stream cannot be opened", hr);
}

// The state of the thread's environment, kept aside while a legacy load may still fail.
class EnvironmentSnapshot {
 public:
  EnvironmentSnapshot() {
    persist_ = ObCreate<IPersistStream>(CLSID_VwAnimationEnvironment);
    if (!persist_ || FAILED(CreateMemoryStream(state_.put())) ||
        FAILED(persist_->Save(state_.get(), FALSE)))
      persist_.reset();
  }
  EnvironmentSnapshot(const EnvironmentSnapshot&) = delete;
  EnvironmentSnapshot& operator=(const EnvironmentSnapshot&) = delete;

  // False when the state could not be kept (no memory): nothing may change then.
  bool Kept() const { return bool(persist_); }

  void PutBack() {
    if (!persist_ || FAILED(state_->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr))) return;
    persist_->Load(state_.get());
  }

 private:
  ComPtr<IPersistStream> persist_;
  ComPtr<IStream> state_;
};

HRESULT ReadCurrentLayout(IStorage* storage, IObjectStream* objects,
                          IAnimationExtension* extension) {
  ComPtr<IStream> stream;
  HRESULT hr = OpenStream(storage, kAnimationStream, stream);
  if (hr == S_FALSE) hr = OpenStream(storage, kOlderAnimationStream, stream);
  if (FAILED(hr)) return hr;
  if (!stream) return Refuse(E_FAIL, kUtilsCalls, kLoadOperation, "file holds no animation");
  objects->SetStream(stream.get());
  const ComPtr<IPersistStream> persist = com_query<IPersistStream>(extension);
  if (!persist)
    return Refuse(E_FAIL, kUtilsCalls, kLoadOperation, "animation extension cannot be loaded");
  hr = persist->Load(objects);
  return FAILED(hr) ? Failed(E_FAIL, kLoadOperation, "animation failed to load", hr) : S_OK;
}

HRESULT ReadLegacyLayout(IStorage* storage, IObjectStream* objects, IStream* sequenceStream,
                         IAnimationExtension* extension) {
  ComPtr<ISequenceStore> sequences;
  ComPtr<IKxAnimationEnvironment> generic;
  HRESULT hr = LegacyPartsOf(extension, kLoadOperation, sequences, generic);
  if (FAILED(hr)) return hr;

  // A file without the environment carries the tracks alone.
  ComPtr<IStream> environmentStream;
  if (FAILED(hr = OpenStream(storage, kEnvironmentStream, environmentStream))) return hr;
  std::optional<EnvironmentSnapshot> before;
  ComPtr<IVwAnimationEnvironment> environment;
  if (environmentStream) {
    before.emplace();
    if (!before->Kept())
      return Refuse(E_FAIL, kUtilsCalls, kLoadOperation, "environment cannot be kept aside");
    objects->SetStream(environmentStream.get());
    hr = LoadObject(environment.put_void(), IID_IVwAnimationEnvironment, objects, nullptr);
    if (FAILED(hr)) {
      before->PutBack();
      return Failed(E_FAIL, kLoadOperation, "environment failed to load", hr);
    }
  }

  objects->SetStream(sequenceStream);
  hr = sequences->LoadSequences(objects);
  if (FAILED(hr)) {
    if (before) before->PutBack();
    return Failed(E_FAIL, kLoadOperation, "sequences failed to load", hr);
  }
  if (!environmentStream) return S_OK;

  CopyEnvironmentSettings(environment.get(), generic.get());
  generic->SetTrackSelection(nullptr);
  generic->SetSelectionOption(0);
  return S_OK;
}

}  // namespace

HRESULT Load(IUnknown* scene, const OLECHAR* path) {
  ComPtr<IAnimationExtension> extension;
  HRESULT hr = ExtensionOf(scene, kLoadOperation, E_POINTER, extension);
  if (FAILED(hr)) return hr;

  ComPtr<IStorage> storage;
  if (FAILED(hr = OpenAnimationStorage(path, storage))) return hr;
  ComPtr<IObjectStream> objects;
  if (FAILED(hr = NewObjectStream(kLoadOperation, objects))) return hr;

  // "Sequences" makes a file legacy, whatever else it holds.
  ComPtr<IStream> sequenceStream;
  if (FAILED(hr = OpenStream(storage.get(), kSequencesStream, sequenceStream))) return hr;
  hr = sequenceStream
           ? ReadLegacyLayout(storage.get(), objects.get(), sequenceStream.get(), extension.get())
           : ReadCurrentLayout(storage.get(), objects.get(), extension.get());
  objects->SetStream(nullptr);
  return hr;
}

}  // namespace stratix::animation_file
