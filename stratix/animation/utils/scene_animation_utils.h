// SceneAnimationUtils: the animation utility object, a per-thread singleton with no state of
// its own. Its one interface, IKxAnimationUtilsImplPriv (stratix/interfaces/utils.h), is
// served by files named for each job:
//
//   scene_animation_utils.cpp  the class, the reserved slots, keyframes from bookmarks and
//                              the scene graph's display flag
//   track_from_path.cpp        CreateTrackFromPath (path_options, path_poses: its reading of
//                              the options and its geometry; path_track_build: the track)
//   animation_files.cpp        SaveAnimationFile, LoadAnimationFile (animation_file.h:
//                              animation_file_save, animation_file_load; the legacy
//                              layout's play settings in environment_settings)
//   frame_capture.cpp          CaptureViewBitmap, ReadViewPixels
#pragma once

#include "module/diagnostics.h"
#include "module/unknown.h"
#include "stratix/interfaces/classes.h"
#include "stratix/interfaces/utils.h"

namespace stratix {

inline constexpr RefusalSource kUtilsCalls{"SceneAnimationUtils", &IID_IKxAnimationUtilsImplPriv};

class SceneAnimationUtils final : public Unknown, public IKxAnimationUtilsImplPriv {
 public:
  explicit SceneAnimationUtils(IUnknown* outer) : Unknown(outer) {}

  STRATIX_DELEGATE_IUNKNOWN

  const OLECHAR* GetClassName() override { return u"SceneAnimationUtils"; }
  HRESULT GetClassID(CLSID* clsid) override;

  HRESULT CreateTrackFromPath(ITrackFromPathOptions* options) override;
  HRESULT CreateKeyframeFromBookmark(IUnknown* bookmark, IKxKeyframe** keyframe) override;
  HRESULT SaveAnimationFile(IUnknown* scene, BSTR path, LONG documentVersion) override;
  HRESULT LoadAnimationFile(IUnknown* scene, BSTR path) override;
  HRESULT CaptureViewBitmap(IHostViewerWindows* host, BITMAPINFO** info, BYTE** pixels) override;
  HRESULT ReadViewPixels(IHostViewerWindows* host, BITMAPINFO** info, BYTE** pixels) override;
  HRESULT UtilsOperation07() override { return S_OK; }
  HRESULT UtilsOperation08() override { return E_NOTIMPL; }
  HRESULT GetSceneDisplayFlag(IUnknown* document, VARIANT_BOOL* flag) override;
  HRESULT SetSceneDisplayFlag(IUnknown* document, VARIANT_BOOL flag) override;
  HRESULT UtilsOperation11() override { return E_NOTIMPL; }

 protected:
  IUnknown* FindInterface(REFIID iid) override;

 private:
  ~SceneAnimationUtils() override = default;
};

}  // namespace stratix
