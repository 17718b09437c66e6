// IDocumentVersionSupport: whether an object can be stored in a given document version
// (the framework's zephraLumeoVersion), and which object stands in for it there.
#pragma once

#include "platform/com.h"

PLATFORM_INTERFACE(IDocumentVersionSupport, IUnknown, "65AD5BAC-73DF-409C-B42B-24CC55877EF7") {
  virtual HRESULT SupportsDocumentVersion(LONG documentVersion, VARIANT_BOOL* supported) = 0;
  virtual HRESULT GetObjectForDocumentVersion(LONG documentVersion, IUnknown** standIn) = 0;
};
