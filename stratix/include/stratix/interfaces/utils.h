// The animation utility object: track from a path, animation files, frame capture,
// keyframes from bookmarks and the scene graph's display flag.
//
// SceneAnimationUtils (CLSID_SceneAnimationUtils) is a per-thread singleton without state:
// every request on one thread gives the same object, which answers this interface only
// (no persistence, no IDocumentVersionSupport). Every refusal leaves an error object for
// the calling thread (GetErrorInfo), "SceneAnimationUtils.<operation>: <why>".
#pragma once

#include "platform/com.h"
#include "platform/gdi.h"
#include "stratix/host/scene.h"
#include "stratix/interfaces/keyframe.h"

// The utility operations of SceneAnimationUtils.
// UtilsOperationNN are named by their slot only; the names stay.
PLATFORM_INTERFACE(IKxAnimationUtilsImplPriv, IUnknown, "2EFB4DD4-6C91-40DA-908C-2A193B796364") {
  // Builds a camera or layer track with one keyframe per path vertex (the options: their
  // getters, ITrackFromPathOptions in stratix/host/scene.h).
  //
  // The path (a geometry answering IGeoPointCollection) has 2 .. 2^21 vertices; a NaN z
  // counts as 0, the vertical offset is added, and those heights are written back into the
  // path. The type is AnimationTypeCamera (the scene's default camera, the main viewer's,
  // moves; the track follows the default camera) or AnimationTypeLayer (the options' layer
  // moves; its track animates translation and rotation only, each keyframe carrying the
  // offset from the centre of the layer's extent, its scene-graph node's or else its own,
  // to the vertex, and the rotation (roll, -pitch, heading) in degrees).
  //
  // Path modes: PathTrackFlyThrough puts the observer on each vertex and looks ahead;
  // PathTrackObserverFollows moves only the camera's observer, any other value only its
  // target (layers: only the fly-through moves them). Heights the camera is given are the
  // vertex's times the scene's vertical exaggeration (a factor that is no positive number
  // counts as 1), in every path mode.
  //
  // The fly-through at vertex p: the reach length L is the path's planar length, or its 3D
  // length when the planar one is 0. The look-ahead point lies max(factor, 0.001) * L / 4
  // further along the path (3D), past the end on the last segment extended by a tenth. The
  // path's heading is the look-ahead point's direction in the x-y plane (counter-clockwise
  // from +x; with no horizontal displacement the last defined one, 0 before any), its pitch
  // the angle above the plane. Azimuth and inclination modes: 1 the option's angle, 2 the
  // option's angle added to the path's, other values the previous vertex's (the path's own
  // on the first vertex). The pitch is held within +-(90 - 0.0573) degrees. Roll: mode 1
  // the option's value; otherwise the value less the turn of the path's heading since the
  // previous vertex (degrees, in (-180, 180]) times the roll factor (the option's value on
  // the first vertex).
  // The target lies L / 4 from p along heading and pitch. Keyframe i is named by the string
  // table's "Keyframe %d" with i and time-stamped with the 3D travel to it over L (so a
  // climbing path's time stamps pass 1).
  //
  // The track: with reuse TRUE the last track of the type on the object (attached, or a
  // camera track following the default camera) whose name matches ignoring case is
  // emptied, refilled and enabled; otherwise a new track is made and added to the scene
  // (an empty name: "Track from path"). The object's other tracks of the type are disabled.
  // The options' environment then plays the track alone (its type, a selection of the one
  // track, selection option 0) and the scene's views are refreshed (IHostViewRefresh). The
  // camera is left at the last vertex's pose.
  //
  // Results: S_OK. E_INVALIDARG: null options, a vertex, offset, length or option value that
  // is not finite, more than 2^21 vertices. E_FAIL: a getter that fails; no scene,
  // environment, type or path; a path without IGeoPointCollection or with fewer than 2
  // vertices or no length; a type neither camera nor layer; a scene without IHostScene or
  // IHostAnimationTracks; no camera at index 0; no layer, or one without a usable extent;
  // a host object that refuses the build. E_OUTOFMEMORY. Every refusal and failure leaves
  // the scene, its tracks, the camera, the environment and the path as they were.
  virtual HRESULT CreateTrackFromPath(ITrackFromPathOptions* options) = 0;  // 1
  // A new camera keyframe (a Bookmark3D of its own) with a copy of the bookmark's view,
  // name and time stamp. bookmark: answers IBookmarkToKeyframe (a camera keyframe does);
  // null or another object: E_FAIL. Null out: E_POINTER. The keyframe cannot be made or
  // lacks IKxKeyframe: E_FAIL, *keyframe null.
  virtual HRESULT CreateKeyframeFromBookmark(IUnknown* bookmark,
                                             IKxKeyframe** keyframe) = 0;  // 2
  // The scene's whole animation in a compound file of its own (platform/storage.h). scene
  // answers IHostScene, whose IHostAnimationSupport gives the animation extension; the bytes
  // of every stream are the extension's, written and read through one framework
  // ObjectStream.
  //
  // Layouts. documentVersion 1, the legacy layout: "Sequences" (the extension's
  // ISequenceStore) and "AnimationEnvironment" (the object record of the thread's
  // VwAnimationEnvironment, which first takes the extension environment's duration,
  // looping, play interval, reversed play and pass count, and keeps them). Any other
  // version, the current layout: the one stream "Animation" (the extension's
  // IPersistStream). The object stream's document version is documentVersion.
  //
  // Saving writes nothing until the whole animation is in the storage (STGM_TRANSACTED |
  // STGM_CREATE | STGM_SHARE_DENY_WRITE | STGM_READWRITE; streams STGM_CREATE |
  // STGM_SHARE_EXCLUSIVE | STGM_READWRITE), then replaces the file whole; on any failure the
  // file at the path is as it was and nothing is left beside it. Null scene or no
  // IHostScene: E_INVALIDARG. E_FAIL: no animation extension; the file cannot be created (a
  // folder, no permission, a missing folder, a path that is no valid UTF-16) or written
  // (disk full, file size limit); legacy: no sequence store or environment; a stream
  // cannot be created; the extension, its sequences or the environment record fail to
  // save. The error object (GetErrorInfo) names the storage's or the extension's own code.
  virtual HRESULT SaveAnimationFile(IUnknown* scene, BSTR path, LONG documentVersion) = 0;  // 3
  // A compound file is opened for reading (STGM_TRANSACTED), any other file converted
  // (STGM_TRANSACTED | STGM_CONVERT: it holds only "CONTENTS"); streams are opened
  // STGM_SHARE_EXCLUSIVE | STGM_READ; nothing is written back. A file holding "Sequences"
  // is legacy, whatever else it holds: the sequences replace the scene's tracks; with
  // "AnimationEnvironment" the record's five settings then go to the extension's
  // environment, which selects no tracks (selection none, option 0); without it the
  // environment keeps its settings. Otherwise "Animation", else "ZEPHRA Animation", is
  // loaded by the extension's IPersistStream.
  // Null scene: E_POINTER; no IHostScene: E_INVALIDARG; no animation extension: E_FAIL.
  // The file cannot be opened: the storage function's code (STG_E_FILENOTFOUND,
  // STG_E_ACCESSDENIED for a folder or without permission, STG_E_INVALIDNAME,
  // STG_E_INVALIDHEADER, STG_E_DOCFILECORRUPT for a damaged file, ...). E_FAIL: legacy, no
  // sequence store or environment, sequences or the environment record that fail to
  // load; current, neither stream (a plain text or empty file) or the extension's Load
  // failing; a stream that is there but cannot be opened (no memory); the error object
  // names the extension's or the storage's own code. On every failure the
  // scene's tracks and environment, and the thread's VwAnimationEnvironment, are as they
  // were.
  virtual HRESULT LoadAnimationFile(IUnknown* scene, BSTR path) = 0;  // 4
  // The active viewer's picture, drawn off screen by the viewer core's OffScreenRenderer
  // (made, sized in render mode 3 to the client size of the viewer's window, asked for its
  // bitmap, released). The blocks are the renderer's: the caller releases each with
  // CoTaskMemFree. Null host: E_INVALIDARG; null out: E_POINTER; otherwise both outs are
  // null until success. No active viewer, no window, a window without a client area or
  // of no area (width or height below 1): E_FAIL, no renderer made. The renderer cannot be
  // made: E_FAIL; its own failure is returned, both outs null.
  virtual HRESULT CaptureViewBitmap(IHostViewerWindows* host, BITMAPINFO** info,
                                    BYTE** pixels) = 0;  // 5
  // The front buffer of the OpenGL context current on the calling thread, (0, 0) to the
  // active viewer's window size, as a 24-bit BI_RGB bitmap: BGR pixels, rows bottom-up, each
  // row ((width + 1) * 3) with the low two bits cleared bytes long; biSizeImage that times
  // the height. *info: malloc'ed BITMAPINFO (the colour entry zero), *pixels: calloc'ed
  // block; the caller frees both with free. The context's pixel-store and read-buffer state
  // is put back. Null host: E_INVALIDARG; null out: E_POINTER. No active viewer, no window
  // or one of no area, no current context, or a read OpenGL reports failed: E_FAIL. A
  // picture larger than 4 GiB or blocks that cannot be had: E_OUTOFMEMORY. On every
  // failure nothing is allocated and both outs stay as they were.
  virtual HRESULT ReadViewPixels(IHostViewerWindows* host, BITMAPINFO** info,
                                 BYTE** pixels) = 0;  // 6
  virtual HRESULT UtilsOperation07() = 0;             // 7: S_OK, nothing done
  virtual HRESULT UtilsOperation08() = 0;             // 8: E_NOTIMPL
  // The display flag of the document's scene graph (IHostSceneDisplay), read or written;
  // the scene graph's own result is not passed on. document: answers IHostDocument, and
  // that IHostScene; null: E_INVALIDARG; otherwise missing: E_FAIL, as is a scene graph
  // without IHostSceneDisplay. Null flag out: E_POINTER.
  virtual HRESULT GetSceneDisplayFlag(IUnknown* document, VARIANT_BOOL* flag) = 0;  // 9
  virtual HRESULT SetSceneDisplayFlag(IUnknown* document, VARIANT_BOOL flag) = 0;   // 10
  virtual HRESULT UtilsOperation11() = 0;  // 11: E_NOTIMPL
};
