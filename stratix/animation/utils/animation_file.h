// Animation files: a scene's whole animation in a compound file of its own, written and read
// by the scene's animation extension (IAnimationExtension) through one framework object
// stream (ObjectStream) over the file's streams.
//
//   current layout  "Animation": the extension's IPersistStream data
//   legacy layout   "Sequences": the extension's sequence store (ISequenceStore);
//   (version 1)     "AnimationEnvironment": the object record of the thread's
//                   VwAnimationEnvironment carrying the five play settings of the
//                   extension's generic environment (environment_settings.h)
//
// Save and Load are what SceneAnimationUtils' operations 3 and 4 run (animation_files.cpp);
// anything that holds a scene and a path can call them, a fuzzer included. Neither throws
// anything but std::bad_alloc.
#pragma once

#include "platform/storage.h"
#include "stratix/host/scene.h"

namespace stratix::animation_file {

inline constexpr const char* kSaveOperation = "SaveAnimationFile";
inline constexpr const char* kLoadOperation = "LoadAnimationFile";

inline constexpr const OLECHAR* kAnimationStream = u"Animation";
inline constexpr const OLECHAR* kOlderAnimationStream = u"ZEPHRA Animation";
inline constexpr const OLECHAR* kSequencesStream = u"Sequences";
inline constexpr const OLECHAR* kEnvironmentStream = u"AnimationEnvironment";

// The document version that selects the legacy layout.
inline constexpr LONG kLegacyVersion = 1;

inline constexpr DWORD kSaveMode =
    STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_DENY_WRITE | STGM_READWRITE;
inline constexpr DWORD kNewStreamMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
inline constexpr DWORD kOpenMode = STGM_TRANSACTED;
inline constexpr DWORD kConvertMode = STGM_TRANSACTED | STGM_CONVERT;
inline constexpr DWORD kReadStreamMode = STGM_SHARE_EXCLUSIVE | STGM_READ;
static_assert(kSaveMode == 0x11022 && kNewStreamMode == 0x1012 && kOpenMode == 0x10000 &&
              kConvertMode == 0x30000 && kReadStreamMode == 0x10);

// Results as IKxAnimationUtilsImplPriv::SaveAnimationFile / LoadAnimationFile state them
// (stratix/interfaces/utils.h).
HRESULT Save(IUnknown* scene, const OLECHAR* path, LONG documentVersion);
HRESULT Load(IUnknown* scene, const OLECHAR* path);

// ---- What saving and loading share (animation_files.cpp) ----

// The scene's animation extension. Null scene: E_INVALIDARG; no IHostScene: E_INVALIDARG;
// no extension: E_FAIL. Each refusal reported for `operation`; nullSceneResult is what a
// null scene gives.
HRESULT ExtensionOf(IUnknown* scene, const char* operation, HRESULT nullSceneResult,
                    ComPtr<IAnimationExtension>& extension);
// What the legacy layout needs of the extension: its sequence store and its generic
// environment; E_FAIL when either is missing.
HRESULT LegacyPartsOf(IAnimationExtension* extension, const char* operation,
                      ComPtr<ISequenceStore>& sequences, ComPtr<IKxAnimationEnvironment>& generic);
// A new framework object stream; E_FAIL when it cannot be made.
HRESULT NewObjectStream(const char* operation, ComPtr<IObjectStream>& objects);
// Reports hr (a failure from outside the library) for operation as "<what> (0x...)" and
// returns result.
HRESULT Failed(HRESULT result, const char* operation, const char* what, HRESULT hr);

}  // namespace stratix::animation_file
