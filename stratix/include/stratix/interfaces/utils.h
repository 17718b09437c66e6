// The animation utility object: track from a path, animation files, frame capture,
// keyframes from bookmarks and the scene graph's display flag.
#pragma once

#include "platform/com.h"
#include "platform/gdi.h"
#include "stratix/host/scene.h"
#include "stratix/interfaces/keyframe.h"

// The utility operations of SceneAnimationUtils.
// UtilsOperationNN are named by their slot only; the names stay.
PLATFORM_INTERFACE(IKxAnimationUtilsImplPriv, IUnknown, "2EFB4DD4-6C91-40DA-908C-2A193B796364") {
  // Builds a camera or layer track with one keyframe per path vertex.
  virtual HRESULT CreateTrackFromPath(ITrackFromPathOptions* options) = 0;  // 1
  // bookmark: answers IBookmarkToKeyframe; a new camera keyframe.
  virtual HRESULT CreateKeyframeFromBookmark(IUnknown* bookmark,
                                             IKxKeyframe** keyframe) = 0;  // 2
  // scene: answers IHostScene. documentVersion 1 writes the legacy layout.
  virtual HRESULT SaveAnimationFile(IUnknown* scene, BSTR path, LONG documentVersion) = 0;  // 3
  virtual HRESULT LoadAnimationFile(IUnknown* scene, BSTR path) = 0;                        // 4
  // The active viewer's picture, drawn off screen; the blocks are the off-screen
  // renderer's and follow its rules for release.
  virtual HRESULT CaptureViewBitmap(IHostViewerWindows* host, BITMAPINFO** info,
                                    BYTE** pixels) = 0;  // 5
  // The current OpenGL context's front buffer at the active viewer's size, 24-bit BGR
  // rows bottom-up. Both blocks come from malloc / calloc: the caller frees them.
  virtual HRESULT ReadViewPixels(IHostViewerWindows* host, BITMAPINFO** info,
                                 BYTE** pixels) = 0;  // 6
  virtual HRESULT UtilsOperation07() = 0;             // 7
  virtual HRESULT UtilsOperation08() = 0;             // 8
  // document: answers IHostDocument and IHostScene.
  virtual HRESULT GetSceneDisplayFlag(IUnknown* document, VARIANT_BOOL* flag) = 0;  // 9
  virtual HRESULT SetSceneDisplayFlag(IUnknown* document, VARIANT_BOOL flag) = 0;   // 10
  virtual HRESULT UtilsOperation11() = 0;                                           // 11
};
