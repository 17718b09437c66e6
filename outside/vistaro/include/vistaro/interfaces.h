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
