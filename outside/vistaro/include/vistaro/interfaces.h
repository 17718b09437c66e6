// The reference host's own interfaces: what a driver of the host (its renderer, its
// command line, a test) sees beyond the host interfaces the library calls.
#pragma once

#include "platform/com.h"
#include "stratix/host/scene.h"

// Answered by group layers: layers whose members are further layers.
PLATFORM_INTERFACE(IVistaroGroupLayer, IUnknown, "7C7D920B-E64A-4944-9A6A-CD44569C1221"){};

// A viewer's redraw requests (IHostViewer::Redraw), counted since its creation.
PLATFORM_INTERFACE(IVistaroViewer, IUnknown, "B610D246-857D-4B16-B231-B510340A9C00") {
  // now: how many of them asked to draw at once (Redraw(TRUE)).
  virtual HRESULT GetRedrawCount(LONG* total, LONG* now) = 0;
};

// A node of the host's scene graph, as a driver inspects it.
PLATFORM_INTERFACE(IVistaroNode, IUnknown, "BD655D96-6D1C-417F-8BBA-AF98C8BBD593") {
  // How often ISceneGraphNodes::RefreshNode was called with this node.
  virtual HRESULT GetRefreshCount(LONG* count) = 0;
};

// A transform node's transform as a renderer applies it to the node's children: 16
// values, a 4x4 matrix in column-major order (row r, column c at index c * 4 + r, as
// OpenGL takes it), mapping column vectors (x, y, z, 1):
//   M = T(translation) * T(centre) * Rz * Ry * Rx * S * T(-centre)
// Rx, Ry, Rz turn counter-clockwise (right-handed) by the angles of SetRotation(z, y, x)
// in degrees: x turns first, z last. A disabled node gives the identity.
PLATFORM_INTERFACE(IVistaroTransform, IUnknown, "A6587B87-E2F8-4BA4-9DD0-C6202588428F") {
  virtual HRESULT GetMatrix(double* matrix) = 0;
};

// A drawing symbol of a host layer (an entry of IHostSceneGraph::GetLayerSymbols), as a
// driver inspects it. Every symbol answers it; IHostSymbol only when it was made so.
PLATFORM_INTERFACE(IVistaroSymbol, IUnknown, "94075A13-EBF6-45D6-BB14-51E2274E52D8") {
  // The host's identifier: the symbol's entry of the parallel id list.
  virtual HRESULT GetId(LONG* id) = 0;
  // What the last IHostSceneGraph::SetSymbolTransparency gave the symbol (percent 0 and
  // FALSE flags before any), and how many times it was called for it.
  virtual HRESULT GetSymbolState(LONG* percent, VARIANT_BOOL* flag1, VARIANT_BOOL* flag2,
                                 LONG* updates) = 0;
};

// A host layer's configuration by its driver (answered by every host layer).
PLATFORM_INTERFACE(IVistaroLayer, IUnknown, "46E71D2C-63A8-4686-B61A-DD9B0D7746FE") {
  // Appends a symbol. hostSymbol FALSE: the entry does not answer IHostSymbol (the library
  // then passes null for it). E_INVALIDARG when the layer has a symbol with this id.
  virtual HRESULT AddSymbol(LONG id, VARIANT_BOOL hostSymbol, IVistaroSymbol** symbol) = 0;
  virtual HRESULT GetSymbolCount(LONG* count) = 0;
  virtual HRESULT GetSymbol(LONG index, IVistaroSymbol** symbol) = 0;
};
