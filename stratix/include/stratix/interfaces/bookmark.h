// 3D bookmarks: named camera views captured from a camera and restored into a
// viewer's camera. A Bookmark3D is also the camera keyframe (keyframe.h).
#pragma once

#include "platform/com.h"
#include "stratix/host/scene.h"
#include "stratix/interfaces/camera.h"
#include "stratix/interfaces/keyframe.h"

// A saved camera view with a name.
PLATFORM_INTERFACE(IBookmark3D, IUnknown, "DFD6A9AC-8588-47F3-8A81-853C1007069B") {
  virtual HRESULT GetName(BSTR* name) = 0;
  virtual HRESULT SetName(BSTR name) = 0;
  // S_FALSE, view unchanged, when the camera is not defined.
  virtual HRESULT CaptureCamera(ICamera* camera) = 0;
  // Puts the view into the viewer's camera and redraws; S_FALSE for an empty bookmark.
  virtual HRESULT ZoomToBookmark(IHostViewer* viewer) = 0;
};

// A bookmark as the host's bookmark list sees every kind of bookmark.
PLATFORM_INTERFACE(ISpatialBookmark, IUnknown, "ED6654DD-DA09-429B-8AB2-C7307807DA30") {
  // The kind of bookmark, "3D Bookmarks".
  virtual HRESULT GetKindName(BSTR* text) = 0;
  virtual HRESULT GetName(BSTR* name) = 0;
  virtual HRESULT SetName(BSTR name) = 0;
  // Not supported by 3D bookmarks: E_FAIL; neither argument is read.
  virtual HRESULT UnsupportedOperation(IUnknown* object, LONG value) = 0;
};

// Makes a camera keyframe from a bookmark.
PLATFORM_INTERFACE(IBookmarkToKeyframe, IUnknown, "03257921-CA0B-4358-BC36-6DFEFCD9372C") {
  // A new camera keyframe with a copy of the view, active flags cut to its projection.
  virtual HRESULT CreateKeyframe(IKeyframe** keyframe) = 0;
};
