// The host's views as the viewer core sees them: a view draws itself (its scene with its
// camera) into the current context on request, and the host names the one it shows as
// active, which the off-screen renderer draws.
#pragma once

#include "platform/com.h"

PLATFORM_INTERFACE(IVantaView, IUnknown, "50585D77-D4B7-4E7E-9CE6-6C7AFBEE7E90") {
  // Draws the view's scene with its camera into the current context over the viewport
  // (0, 0, width, height): the camera's viewport is set to it first.
  virtual HRESULT DrawView(LONG width, LONG height) = 0;
};

namespace vantacore {

// The view the host shows as active; null clears it. The viewer core holds a reference
// to it until it is replaced or cleared.
HRESULT SetActiveView(IVantaView* view);
// The active view (one reference for the caller); S_FALSE and null when there is none.
// E_POINTER for a null argument.
HRESULT GetActiveView(IVantaView** view);

}  // namespace vantacore
