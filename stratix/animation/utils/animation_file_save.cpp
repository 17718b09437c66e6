// Saving an animation file. Everything is written into the transacted storage first; only
// the final Commit touches the file system, and it replaces the file whole (a temporary file
// beside it, renamed over it) or leaves it as it was. Every failure before it releases the
// storage uncommitted, which writes nothing.
#include "animation/utils/animation_file.h"
#include "animation/utils/environment_settings.h"
#include "animation/utils/scene_animation_utils.h"

#include "obcore/obcore.h"
#include "stratix/interfaces/environment.h"

namespace stratix::animation_file {

namespace {

HRESULT NewStream(IStorage* storage, const OLECHAR* name, ComPtr<IStream>& stream) {
  const HRESULT hr = storage->CreateStream(name, kNewStreamMode, 0, 0, stream.put());
  return FAILED(hr) ? Failed(E_FAIL, kSaveOperation, "stream cannot be created", hr) : S_OK;
}

// "Animation": the extension's own stream.
HRESULT WriteCurrentLayout(IStorage* storage, IObjectStream* objects,
                           IAnimationExtension* extension) {
  ComPtr<IStream> stream;
  HRESULT hr = NewStream(storage, kAnimationStream, stream);
  if (FAILED(hr)) return hr;
  objects->SetStream(stream.get());
  const ComPtr<IPersistStream> persist = com_query<IPersistStream>(extension);
  if (!persist)
    return Refuse(E_FAIL, kUtilsCalls, kSaveOperation, "animation extension cannot be saved");
  hr = persist->Save(objects, TRUE);
  return FAILED(hr) ? Failed(E_FAIL, kSaveOperation, "animation extension failed to save", hr)
                    : S_OK;
}

// "Sequences", then "AnimationEnvironment": the record of the thread's environment, which
// takes the generic environment's five settings first (and keeps them).
HRESULT WriteLegacyLayout(IStorage* storage, IObjectStream* objects,
                          IAnimationExtension* extension) {
  ComPtr<ISequenceStore> sequences;
  ComPtr<IKxAnimationEnvironment> generic;
  HRESULT hr = LegacyPartsOf(extension, kSaveOperation, sequences, generic);
  if (FAILED(hr)) return hr;

  ComPtr<IStream> stream;
  if (FAILED(hr = NewStream(storage, kSequencesStream, stream))) return hr;
  objects->SetStream(stream.get());
  hr = sequences->SaveSequences(objects);
  if (FAILED(hr)) return Failed(E_FAIL, kSaveOperation, "sequences failed to save", hr);

  if (FAILED(hr = NewStream(storage, kEnvironmentStream, stream))) return hr;
  objects->SetStream(stream.get());
  ComPtr<IVwAnimationEnvironment> environment;
  hr = ObCreate(CLSID_VwAnimationEnvironment, environment);
  if (FAILED(hr)) return Failed(E_FAIL, kSaveOperation, "environment cannot be made", hr);
  CopyEnvironmentSettings(generic.get(), environment.get());
  hr = SaveObject(environment.get(), objects, TRUE);
  return FAILED(hr) ? Failed(E_FAIL, kSaveOperation, "environment failed to save", hr) : S_OK;
}

}  // namespace

HRESULT Save(IUnknown* scene, const OLECHAR* path, LONG documentVersion) {
  ComPtr<IAnimationExtension> extension;
  HRESULT hr = ExtensionOf(scene, kSaveOperation, E_INVALIDARG, extension);
  if (FAILED(hr)) return hr;

  ComPtr<IStorage> storage;
  hr = StgCreateDocfile(path, kSaveMode, 0, storage.put());
  if (hr != S_OK) return Failed(E_FAIL, kSaveOperation, "file cannot be created", hr);

  ComPtr<IObjectStream> objects;
  if (FAILED(hr = NewObjectStream(kSaveOperation, objects))) return hr;
  const ComPtr<IObjectStreamVersion> version = objects.query<IObjectStreamVersion>();
  if (!version || FAILED(version->SetVersion(documentVersion)))
    return Refuse(E_FAIL, kUtilsCalls, kSaveOperation, "object stream takes no document version",
                  documentVersion);

  hr = documentVersion == kLegacyVersion
           ? WriteLegacyLayout(storage.get(), objects.get(), extension.get())
           : WriteCurrentLayout(storage.get(), objects.get(), extension.get());
  objects->SetStream(nullptr);
  if (FAILED(hr)) return hr;

  hr = storage->Commit(STGC_DEFAULT);
  return FAILED(hr) ? Failed(E_FAIL, kSaveOperation, "file cannot be written", hr) : S_OK;
}

}  // namespace stratix::animation_file
