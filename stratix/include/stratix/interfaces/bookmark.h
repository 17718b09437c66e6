// 3D bookmarks: named camera views captured from a camera and restored into a viewer's
// camera. A Bookmark3D is also the camera keyframe (keyframe.h).
//
// The stored view: the projection type and, for a perspective view, target, azimuth,
// inclination, roll, distance and view field angle (the camera keyframe's properties 0 to
// 6, in the camera's units); for an ortho view the displayed ortho extent (property 7). Its
// heights and the inclination are kept without the camera's vertical exaggeration VE
// (z / VE, atan2(sin i / VE, cos i)) and put back on applying, so a bookmark shows the
// same place after VE has changed. A new bookmark is empty: no target, no extent.
//
// As a keyframe: values are stored as given (a projection type other than 1 and 2 too,
// which the camera takes as 1). Applying sets the projection type, then the active
// perspective values through the camera's setters (target first) and UpdateUpDirection,
// or the extent through SetOrthoExtent; every object is made before the camera is touched,
// so a failure leaves it as it was. Capturing an undefined camera: S_FALSE, view
// unchanged; either way the active flags are then cut down to the projection held.
// Interpolating: target, azimuth (the short way across 0/360), inclination, roll and
// distance eased unless the segment is simple (next is this keyframe, or it has no
// neighbours), view angle and extent linear; S_FALSE for an undefined camera.
//
// Bookmark3D also answers IPersistStream (version 1: name, projection type and that
// projection's values; IsDirty always S_OK; GetSizeMax writes nothing), IClone (IsEqual
// compares both projections' values, targets within 0.001, not name, time or flags) and
// IDocumentVersionSupport (every version: TRUE; GetObjectForDocumentVersion leaves its
// out-argument as it was).
#pragma once

#include "platform/com.h"
#include "stratix/host/scene.h"
#include "stratix/interfaces/camera.h"
#include "stratix/interfaces/keyframe.h"

// A saved camera view with a name.
PLATFORM_INTERFACE(IBookmark3D, IUnknown, "DFD6A9AC-8588-47F3-8A81-853C1007069B") {
  // The bookmark's one name (also its keyframe name and ISpatialBookmark's).
  virtual HRESULT GetName(BSTR* name) = 0;
  virtual HRESULT SetName(BSTR name) = 0;
  // The camera's projection type and that projection's view, in stored form; the active
  // flags stay. S_FALSE, view unchanged, when the camera is not defined; a camera whose
  // target or ortho extent cannot be had: that failure (or E_FAIL), view unchanged. Null:
  // E_INVALIDARG.
  virtual HRESULT CaptureCamera(ICamera* camera) = 0;
  // Puts the view into the viewer's camera (as ApplyToObject does; its result is not
  // passed on) and redraws at once. S_FALSE for an empty bookmark; E_FAIL for a viewer
  // without a camera; null: E_INVALIDARG.
  virtual HRESULT ZoomToBookmark(IHostViewer* viewer) = 0;
};

// A bookmark as the host's bookmark list sees every kind of bookmark.
PLATFORM_INTERFACE(ISpatialBookmark, IUnknown, "ED6654DD-DA09-429B-8AB2-C7307807DA30") {
  // The kind of bookmark, "3D Bookmarks". E_POINTER.
  virtual HRESULT GetKindName(BSTR* text) = 0;
  virtual HRESULT GetName(BSTR* name) = 0;
  virtual HRESULT SetName(BSTR name) = 0;
  // Not supported by 3D bookmarks: E_FAIL; neither argument is read.
  virtual HRESULT UnsupportedOperation(IUnknown* object, LONG value) = 0;
};

// Makes a camera keyframe from a bookmark.
PLATFORM_INTERFACE(IBookmarkToKeyframe, IUnknown, "03257921-CA0B-4358-BC36-6DFEFCD9372C") {
  // A new camera keyframe with a copy of the view, the name and the time stamp; every
  // flag TRUE, then cut down to the stored projection. E_POINTER.
  virtual HRESULT CreateKeyframe(IKeyframe** keyframe) = 0;
};
