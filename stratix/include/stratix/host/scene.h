// The host scene application: scene, layers, scene graph and its nodes, viewers and
// the document's animation store. The library calls the operations it needs; the others
// let a host be driven and inspected (a renderer, a test).
#pragma once

#include "platform/com.h"
#include "stratix/host/animation.h"
#include "stratix/host/geometry.h"

// The library's interfaces that the host hands around without calling; a caller that calls
// them includes their headers.
struct IKxAnimationType;  // stratix/interfaces/animation_type.h
struct ICamera;           // stratix/interfaces/camera.h
struct ICamera3;          // stratix/interfaces/camera.h
struct IHostSceneGraph;
struct IHostLayerEnum;
struct IHostLayer;
struct ISceneGraphNode;
struct ISceneGroupNode;
struct ISceneNode;
struct IHostViewer;
struct IHostViewerContainer;
struct IAnimationExtension;
struct ISequenceStore;

// ---- Scene and layers -----------------------------------------------------------

// The scene: its layers and its scene graph.
PLATFORM_INTERFACE(IHostScene, IUnknown, "EBC6CC65-39D3-468F-BF9A-79E40F122450") {
  // filter: null for every layer; otherwise an IUidObject naming an interface that the
  // listed layers answer. recursive TRUE: layers nested in group layers are listed too,
  // each after its parent.
  virtual HRESULT GetLayers(IUnknown* filter, VARIANT_BOOL recursive, IHostLayerEnum** layers) = 0;
  virtual HRESULT GetSceneGraph(IHostSceneGraph** sceneGraph) = 0;
  // Adds a layer at the end of parent's layers (null parent: the scene's top level).
  virtual HRESULT AddLayer(IHostLayer* layer, IHostLayer* parent) = 0;
};

// Walks a list of layers.
PLATFORM_INTERFACE(IHostLayerEnum, IUnknown, "475505AD-03D3-468D-BD8E-058740612D40") {
  // S_FALSE and null after the last layer.
  virtual HRESULT Next(IHostLayer** layer) = 0;
  virtual HRESULT Reset() = 0;
};

// A layer of the scene; answering it is what makes an object a layer.
PLATFORM_INTERFACE(IHostLayer, IUnknown, "AE89F2BE-DB34-4644-BCE2-77FDC2046FB7") {
  virtual HRESULT GetName(BSTR* name) = 0;
  virtual HRESULT SetName(BSTR name) = 0;
  virtual HRESULT GetVisible(VARIANT_BOOL* visible) = 0;
  virtual HRESULT SetVisible(VARIANT_BOOL visible) = 0;
};

// The extent of a layer's data, when the layer knows it itself.
PLATFORM_INTERFACE(IHostLayerExtent, IUnknown, "51C106A6-4E5A-4629-89A1-3E8FD689AC71") {
  virtual HRESULT GetExtent(IGeoEnvelope** extent) = 0;  // new copy
  virtual HRESULT SetExtent(IGeoEnvelope* extent) = 0;   // stores a copy
};

// The extension objects attached to a layer (ILayer3DProperties is one of them).
PLATFORM_INTERFACE(ILayerExtensions, IUnknown, "872411AA-4B51-49C2-97C5-15A00F0346A1") {
  virtual HRESULT GetExtensionCount(LONG* count) = 0;
  virtual HRESULT GetExtension(LONG index, IUnknown** extension) = 0;
  virtual HRESULT AddExtension(IUnknown* extension) = 0;
};

// A layer's 3D drawing properties; the two flags go with every symbol transparency
// change of the layer (IHostSceneGraph::SetSymbolTransparency).
PLATFORM_INTERFACE(ILayer3DProperties, IUnknown, "64859499-92A0-4CCC-9B5D-734E364B5E26") {
  virtual HRESULT GetSymbolFlag1(VARIANT_BOOL* flag) = 0;
  virtual HRESULT GetSymbolFlag2(VARIANT_BOOL* flag) = 0;
  virtual HRESULT SetSymbolFlag1(VARIANT_BOOL flag) = 0;
  virtual HRESULT SetSymbolFlag2(VARIANT_BOOL flag) = 0;
};

// The display filter a layer is drawn through.
PLATFORM_INTERFACE(ILayerDisplayFilter, IUnknown, "2EA76C3B-A561-43B1-ADC9-5E25324235CC") {
  // filter: an ITransparencyFilter object, or null for none.
  virtual HRESULT SetDisplayFilter(IUnknown* filter) = 0;
  virtual HRESULT GetDisplayFilter(IUnknown** filter) = 0;  // S_OK and null when none
};

// A layer's own transparency, percent 0 (opaque) .. 100 (invisible).
PLATFORM_INTERFACE(ILayerTransparency, IUnknown, "8B134CF4-A19F-4AA7-BAA7-D27A667F40D2") {
  virtual HRESULT SetTransparency(SHORT percent) = 0;
  virtual HRESULT GetTransparency(SHORT* percent) = 0;
};

// A drawing symbol of a layer (an entry of IHostSceneGraph::GetLayerSymbols).
PLATFORM_INTERFACE(IHostSymbol, IUnknown, "762CDCAC-AB8C-49C2-9B50-8BB4503ABB55") {
  virtual HRESULT GetTransparency(LONG* percent) = 0;
};

// ---- Scene graph ---------------------------------------------------------------------

// The scene graph: per-layer drawing state and the scene-wide display settings.
// Layer arguments are the layer objects (any interface; compared by IUnknown identity).
PLATFORM_INTERFACE(IHostSceneGraph, IUnknown, "E0DB5D80-67C9-471E-9C5C-A786222AE697") {
  virtual HRESULT SetLayerVisible(IUnknown* layer, VARIANT_BOOL visible) = 0;
  // TRUE: the layer's drawing must be rebuilt before the next frame.
  virtual HRESULT SetLayerDirty(IUnknown* layer, VARIANT_BOOL dirty) = 0;
  virtual HRESULT GetLayerTransparency(IUnknown* layer, LONG* percent) = 0;
  // Channels 0.0 .. 1.0.
  virtual HRESULT SetBackgroundColor(float red, float green, float blue) = 0;
  virtual HRESULT GetBackgroundColor(float* red, float* green, float* blue) = 0;
  virtual HRESULT GetVerticalExaggeration(double* factor) = 0;
  virtual HRESULT SetVerticalExaggeration(double factor) = 0;
  // The direction towards the sun (a new copy; the caller may keep and change it).
  virtual HRESULT GetSunVector(IGeoVector3D** sun) = 0;
  virtual HRESULT SetSunVector(IGeoVector3D* sun) = 0;  // stores a copy
  virtual HRESULT GetSunContrast(LONG* contrast) = 0;   // percent
  virtual HRESULT SetSunContrast(LONG contrast) = 0;
  // The layer's symbols and, in a parallel list, the host's identifier of each.
  virtual HRESULT GetLayerSymbols(IUnknown* layer, IObjectArray** symbols, ILongArray** ids) = 0;
  // symbol may be null (an entry without IHostSymbol); id is its entry of the parallel
  // list; flag1 and flag2 are the layer's ILayer3DProperties flags; reserved is 0.
  virtual HRESULT SetSymbolTransparency(IHostSymbol* symbol, LONG id, VARIANT_BOOL flag1,
                                        VARIANT_BOOL flag2, LONG percent, LONG reserved) = 0;
  virtual HRESULT GetLayerVisible(IUnknown* layer, VARIANT_BOOL* visible) = 0;
  virtual HRESULT GetLayerDirty(IUnknown* layer, VARIANT_BOOL* dirty) = 0;
};

// A display flag of the scene graph (on the scene graph): TRUE outlines the scene's extent,
// the box of everything drawn, with its twelve edges (FALSE at creation). The library only
// passes it through (IKxAnimationUtilsImplPriv::Get/SetSceneDisplayFlag).
PLATFORM_INTERFACE(IHostSceneDisplay, IUnknown, "3A4DD715-5919-4D4B-ADEB-B37EB3F4DEE4") {
  virtual HRESULT SetDisplayFlag(VARIANT_BOOL flag) = 0;
  virtual HRESULT GetDisplayFlag(VARIANT_BOOL* flag) = 0;
};

// Node kinds (ISceneGraphNode::GetKind, ISceneGraphNodes::CreateNode).
inline constexpr LONG SceneNodeKindOther = 0;
inline constexpr LONG SceneNodeKindGroup = 1;
inline constexpr LONG SceneNodeKindGeometry = 2;
inline constexpr LONG SceneNodeKindLayer = 3;
inline constexpr LONG SceneNodeKindTransform = 4;  // answers ITransformNode
// Layer node kinds (ISceneGraphNode::GetLayerNodeKind).
inline constexpr LONG LayerNodeKindNone = 0;           // not a layer node
inline constexpr LONG LayerNodeKindTransformable = 1;  // its content may sit under a transform
// ISceneGraphNode::GetExtent: everything under the node, in world coordinates.
inline constexpr LONG SceneNodeExtentAll = -1;

// Making and finding nodes (on the scene graph).
PLATFORM_INTERFACE(ISceneGraphNodes, IUnknown, "6BDC4306-2EE8-4230-B3A6-B50CE658C2CE") {
  // kind: a SceneNodeKind value.
  virtual HRESULT CreateNode(LONG kind, ISceneGraphNode** node) = 0;
  // Rebuilds what is drawn for the node (after a transform changed).
  virtual HRESULT RefreshNode(ISceneNode* node) = 0;
  virtual HRESULT CreateGroupNode(ISceneGroupNode** group) = 0;
  // S_FALSE and null when the layer has no node.
  virtual HRESULT GetLayerNode(IUnknown* layer, ISceneGraphNode** node) = 0;
  virtual HRESULT GetRootNode(ISceneGraphNode** root) = 0;
};

// A node of the scene graph. A layer node has one content node: the layer's geometry
// group, or a transform node with that group as its child.
PLATFORM_INTERFACE(ISceneGraphNode, IUnknown, "408858C6-161B-44AC-997D-0CE4BDAF82E1") {
  virtual HRESULT GetKind(LONG* kind) = 0;
  // which: SceneNodeExtentAll; S_FALSE and null when the node holds nothing.
  virtual HRESULT GetExtent(LONG which, IGeoEnvelope** extent) = 0;
  virtual HRESULT GetLayerNodeKind(LONG* kind) = 0;
  // A layer node's content; other nodes: their first child. S_FALSE and null when none.
  virtual HRESULT GetContent(ISceneGraphNode** content) = 0;
  // On a layer node the child becomes the content (replacing the current one).
  virtual HRESULT AddChild(ISceneGraphNode* child) = 0;
  // On a layer node: takes the layer's geometry into group, which then stands detached
  // until it is added under a new parent (a transform node).
  virtual HRESULT AttachGroup(ISceneGroupNode* group) = 0;
  virtual HRESULT GetChildCount(LONG* count) = 0;
  virtual HRESULT GetChild(LONG index, ISceneGraphNode** child) = 0;
};

// Marks a group node (answered by nodes of kind SceneNodeKindGroup).
PLATFORM_INTERFACE(ISceneGroupNode, IUnknown, "6422C8AB-5341-455C-ADB9-3B4B4941C6B8"){};

// The node as the scene graph's refresh sees it (answered by every node).
PLATFORM_INTERFACE(ISceneNode, IUnknown, "7B449672-F5DE-4FEC-B4A8-A0503E140C9B"){};

// A transform node: drawn children are scaled, rotated about the centre and translated.
// Angles are degrees; the rotation is given as z, y, x (the order of the arguments).
// Each turns counter-clockwise about its axis, x first and z last:
// M = T(translation) * T(centre) * Rz * Ry * Rx * S * T(-centre).
PLATFORM_INTERFACE(ITransformNode, IUnknown, "43EE3467-F3D5-4969-BFDD-CDA3786D4D93") {
  virtual HRESULT SetEnabled(VARIANT_BOOL enabled) = 0;  // FALSE: drawn as identity
  virtual HRESULT SetScale(double x, double y, double z) = 0;
  virtual HRESULT SetRotation(double z, double y, double x) = 0;
  virtual HRESULT SetTranslation(double x, double y, double z) = 0;
  // resetScale TRUE: scale (1, 1, 1); resetRotation TRUE: rotation (0, 0, 0); then the
  // translation becomes (x, y, z) and the centre (0, 0, 0). (TRUE, TRUE, 0, 0, 0): identity.
  virtual HRESULT Reset(VARIANT_BOOL resetScale, VARIANT_BOOL resetRotation, double x, double y,
                        double z) = 0;
  virtual HRESULT SetCenter(double x, double y, double z) = 0;
  // TRUE while an animation is changing the transform (the host may draw cheaper).
  virtual HRESULT SetChanging(VARIANT_BOOL changing) = 0;
  virtual HRESULT GetEnabled(VARIANT_BOOL* enabled) = 0;
  virtual HRESULT GetScale(double* x, double* y, double* z) = 0;
  virtual HRESULT GetRotation(double* z, double* y, double* x) = 0;
  virtual HRESULT GetTranslation(double* x, double* y, double* z) = 0;
  virtual HRESULT GetCenter(double* x, double* y, double* z) = 0;
  virtual HRESULT GetChanging(VARIANT_BOOL* changing) = 0;
};

// A node's transparency, percent 0 (opaque) .. 100 (invisible).
PLATFORM_INTERFACE(INodeTransparency, IUnknown, "4E686122-35BE-4716-B0A5-8900CA0034C3") {
  virtual HRESULT SetTransparency(LONG percent) = 0;
  virtual HRESULT GetTransparency(LONG* percent) = 0;
};

// A display filter that draws a layer with a fixed alpha, 0 (invisible) .. 255 (opaque).
PLATFORM_INTERFACE(ITransparencyFilter, IUnknown, "586DEF3C-7C39-4566-9A36-87D14751ED06") {
  virtual HRESULT SetAlpha(SHORT alpha) = 0;
  virtual HRESULT GetAlpha(SHORT* alpha) = 0;
};
PLATFORM_DECLARE_CLSID(TransparencyFilter, "95D65B2F-3116-4EC5-9CC4-922C4AF92539")

// ---- Viewers ---------------------------------------------------------------------------

// The scene's viewers (on the scene).
PLATFORM_INTERFACE(IHostSceneViewers, IUnknown, "742AC2E5-E9B9-4D3A-8569-595942B5A420") {
  virtual HRESULT GetViewerContainer(IHostViewerContainer** container) = 0;
};

// The list of viewers.
PLATFORM_INTERFACE(IHostViewerContainer, IUnknown, "60C93799-FD6E-44CF-9578-3ABAAD905957") {
  // A new list of IHostViewer objects; entry 0 is the main viewer.
  virtual HRESULT GetViewers(IObjectArray** viewers) = 0;
  virtual HRESULT AddViewer(IHostViewer* viewer) = 0;
};

// One 3D viewer: a caption, a camera and a window that shows the scene.
PLATFORM_INTERFACE(IHostViewer, IUnknown, "BABCA7F1-D9A0-487C-B790-3B809D4A2F7B") {
  virtual HRESULT GetCaption(BSTR* caption) = 0;
  // The viewer's camera; a viewer without one makes ZoomToBookmark and the camera
  // animation type answer E_FAIL.
  virtual HRESULT GetCamera(ICamera** camera) = 0;
  // now TRUE: draw at once; FALSE: at the next frame.
  virtual HRESULT Redraw(VARIANT_BOOL now) = 0;
  virtual HRESULT SetCaption(BSTR caption) = 0;
};

// The viewers' windows (on the host application).
PLATFORM_INTERFACE(IHostViewerWindows, IUnknown, "C842D28D-B2AD-45FB-8A33-3C663534E4F0") {
  virtual HRESULT GetActiveViewer(IHostViewer** viewer) = 0;  // S_FALSE and null when none
  // The viewer's window handle as a 32-bit value (HwndFromLong in platform/gdi.h).
  virtual HRESULT GetViewerWindow(IHostViewer* viewer, LONG* window) = 0;
  virtual HRESULT SetActiveViewer(IHostViewer* viewer) = 0;
};

// Redraws every view of the scene (on the scene).
PLATFORM_INTERFACE(IHostViewRefresh, IUnknown, "3ED6A586-72F7-4268-B70E-B95527AB9B59") {
  virtual HRESULT Refresh() = 0;
};

// Holds a viewer's camera; a camera attached to the host hands itself over here.
PLATFORM_INTERFACE(ICameraHolder, IUnknown, "815008E6-9AF3-4228-845B-562C831F69D9") {
  // Called by ICamera::AttachToHost, which ignores the answer.
  virtual HRESULT SetCamera(ICamera3* camera) = 0;
};

// ---- Document and animation store ------------------------------------------------------

// Marks the host's document; the same object answers IHostScene.
PLATFORM_INTERFACE(IHostDocument, IUnknown, "D2FECDF9-F697-45E0-9E4C-31EA86E5C104"){};

// Marks the animation container (on the scene): the container argument of the generic
// animation operations; it answers IHostScene.
PLATFORM_INTERFACE(IAnimationContainer, IUnknown, "BCAF8C74-B60F-474D-979E-5F61A480CDC5"){};

// The document's animation tracks (on the scene).
PLATFORM_INTERFACE(IHostAnimationTracks, IUnknown, "26BFE40C-B91B-4E96-9BE0-26BDC842D652") {
  // A new list of the tracks (IKxAnimationTrack) whose type is type (compared by the
  // types' class identifiers), in the order they were added.
  virtual HRESULT GetTracksOfType(IKxAnimationType* type, IObjectArray** tracks) = 0;
  virtual HRESULT AddTrack(IKxAnimationTrack* track) = 0;
  virtual HRESULT RemoveTrack(IKxAnimationTrack* track) = 0;
  virtual HRESULT GetTracks(IObjectArray** tracks) = 0;  // all tracks, in order
  virtual HRESULT RemoveAllTracks() = 0;
};

// Reaches the scene's animation extension (on the scene).
PLATFORM_INTERFACE(IHostAnimationSupport, IUnknown, "CC157AF8-F4B9-47E8-959C-82A4242F255D") {
  virtual HRESULT GetAnimationExtension(IAnimationExtension** extension) = 0;
};

// The scene's animation: its generic environment and its legacy sequence store. The
// same object answers IPersistStream, which stores the whole animation.
PLATFORM_INTERFACE(IAnimationExtension, IUnknown, "45D29587-3B74-4D90-809F-770FDF6B2BDE") {
  virtual HRESULT GetEnvironment(IKxAnimationEnvironment** environment) = 0;
  virtual HRESULT GetSequenceStore(ISequenceStore** store) = 0;
};

// The tracks in the legacy "Sequences" stream form.
PLATFORM_INTERFACE(ISequenceStore, IUnknown, "2556DA86-A572-4075-A3F7-310296B25C9A") {
  virtual HRESULT SaveSequences(IStream* stream) = 0;
  virtual HRESULT LoadSequences(IStream* stream) = 0;
};

// ---- Track from a path -------------------------------------------------------------------

// ITrackFromPathOptions::GetPathMode.
enum PathTrackMode : LONG {
  PathTrackFlyThrough = 0,       // observer on the path, target and orientation computed
  PathTrackObserverFollows = 1,  // only the observer moves along the path
  PathTrackTargetFollows = 2,    // only the target moves (also any other value)
};
// ITrackFromPathOptions::GetOrientationModes, azimuth and inclination.
enum OrientationMode : LONG {
  OrientationAbsolute = 1,        // the option value is the angle
  OrientationRelativeToPath = 2,  // the option value is added to the path's direction
};
// Roll mode: fixed (the option value); any other value banks with the path's turns.
inline constexpr LONG RollModeFixed = 1;
inline constexpr LONG RollModeBanking = 2;

// The options of building a track from a 3D path. The slot of every getter is fixed
// (the library calls them by position); the setters fill the slots after them.
PLATFORM_INTERFACE(ITrackFromPathOptions, IUnknown, "0FF68A41-9051-4AF3-ADE3-603696215D29") {
  // The scene object (IHostScene, IAnimationContainer).
  virtual HRESULT GetScene(IUnknown** scene) = 0;  // 1
  virtual HRESULT SetScene(IUnknown* scene) = 0;   // 2
  virtual HRESULT OptionsOperation03() = 0;        // 3
  virtual HRESULT OptionsOperation04() = 0;        // 4
  // The environment whose selection becomes the new track.
  virtual HRESULT GetAnimationEnvironment(IKxAnimationEnvironment** environment) = 0;  // 5
  virtual HRESULT SetAnimationEnvironment(IKxAnimationEnvironment* environment) = 0;   // 6
  // The camera type or the layer type.
  virtual HRESULT GetAnimationType(IKxAnimationType** type) = 0;  // 7
  virtual HRESULT SetAnimationType(IKxAnimationType* type) = 0;   // 8
  // A geometry answering IGeoPointCollection (its z values are changed by the builder).
  virtual HRESULT GetPath(IUnknown** path) = 0;  // 9
  virtual HRESULT SetPath(IUnknown* path) = 0;   // 10
  // Added to every path z.
  virtual HRESULT GetVerticalOffset(double* offset) = 0;  // 11
  virtual HRESULT SetVerticalOffset(double offset) = 0;   // 12
  // The layer to move (IHostLayer); layer tracks only.
  virtual HRESULT GetLayer(IUnknown** layer) = 0;  // 13
  virtual HRESULT SetLayer(IUnknown* layer) = 0;   // 14
  // A PathTrackMode value.
  virtual HRESULT GetPathMode(LONG* mode) = 0;  // 15
  virtual HRESULT SetPathMode(LONG mode) = 0;   // 16
  virtual HRESULT OptionsOperation17() = 0;     // 17
  virtual HRESULT OptionsOperation18() = 0;     // 18
  virtual HRESULT OptionsOperation19() = 0;     // 19
  virtual HRESULT OptionsOperation20() = 0;     // 20
  // How far ahead the camera looks, in quarters of the path's planar length.
  virtual HRESULT GetLookAheadFactor(double* factor) = 0;  // 21
  virtual HRESULT SetLookAheadFactor(double factor) = 0;   // 22
  // OrientationMode values for azimuth and inclination; a roll mode.
  virtual HRESULT GetOrientationModes(LONG* azimuth, LONG* inclination, LONG* roll) = 0;  // 23
  virtual HRESULT SetOrientationModes(LONG azimuth, LONG inclination, LONG roll) = 0;     // 24
  // Degrees.
  virtual HRESULT GetOrientationValues(double* azimuth, double* inclination,
                                       double* roll) = 0;                                     // 25
  virtual HRESULT SetOrientationValues(double azimuth, double inclination, double roll) = 0;  // 26
  // Degrees of banking roll per degree of heading change.
  virtual HRESULT GetRollFactor(double* factor) = 0;  // 27
  virtual HRESULT SetRollFactor(double factor) = 0;   // 28
  // TRUE: an existing track of the same name on the object is emptied and reused.
  virtual HRESULT GetReuseTrack(VARIANT_BOOL* reuse) = 0;  // 29
  virtual HRESULT SetReuseTrack(VARIANT_BOOL reuse) = 0;   // 30
  // Empty: the library's default name.
  virtual HRESULT GetTrackName(BSTR* name) = 0;  // 31
  virtual HRESULT SetTrackName(BSTR name) = 0;   // 32
};
