// IDocumentVersionSupport: whether an object can be stored in a given document version
// (the framework's zephraLumeoVersion), and which object stands in for it there.
// Answered by the camera and the 3D bookmark.
#pragma once

#include "platform/com.h"

PLATFORM_INTERFACE(IDocumentVersionSupport, IUnknown, "65AD5BAC-73DF-409C-B42B-24CC55877EF7") {
  // TRUE when the object can be written to a document of that version; the camera and
  // the bookmark answer TRUE for every version. E_POINTER.
  virtual HRESULT SupportsDocumentVersion(LONG documentVersion, VARIANT_BOOL* supported) = 0;
  // The object to write in its place in that version; null: the object itself. The camera
  // writes null; the bookmark writes nothing, so a caller passes an initialised null.
  // E_POINTER.
  virtual HRESULT GetObjectForDocumentVersion(LONG documentVersion, IUnknown** standIn) = 0;
};
