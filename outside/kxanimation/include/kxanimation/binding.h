// How a generic track or environment knows the container (the host's scene) it belongs
// to. Attached objects and the track selection are stored as references that only mean
// something inside a container (kxanimation/persistence.h), and a track attached to its
// own container must not keep that container alive, since the container owns the track.
#pragma once

#include "platform/com.h"

// On GenericAnimationTrack and GenericAnimationEnvironment.
//
// Protocol: the container that holds the object calls SetContainer(itself) when it takes
// the object and SetContainer(null) when it lets it go or is destroyed. The container is
// held without a reference (it owns the object); it is never called after
// SetContainer(null).
PLATFORM_INTERFACE(IKxAnimationContainerBinding, IUnknown, "3892EF23-8195-418A-BD33-D6F0FD3EEE3E") {
  // container: any object (the scene, answering IAnimationContainer and IHostScene), or
  // null to clear. A track then holds an attached object that is this container by
  // identity only, and both objects resolve the references a Load left waiting: S_OK when
  // none is left waiting, S_FALSE when some name nothing in this container (they stay
  // waiting and are saved again as they were); a failure (E_OUTOFMEMORY, E_FAIL) when the
  // container could not be asked (those references stay waiting as well).
  virtual HRESULT SetContainer(IUnknown* container) = 0;
  // The container (one reference), or S_FALSE and null when there is none.
  virtual HRESULT GetContainer(IUnknown** container) = 0;
  // How many references read by Load still wait for a container that resolves them.
  virtual HRESULT GetUnresolvedCount(LONG* count) = 0;
};
