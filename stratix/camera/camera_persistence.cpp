// Persistence of the camera and its document-version answers. These operations answer
// E_NOTIMPL in this build.
#include "stratix/camera/camera.h"

namespace stratix {

HRESULT Camera::IsDirty() { return E_NOTIMPL; }

HRESULT Camera::Load(IStream*) { return E_NOTIMPL; }

HRESULT Camera::Save(IStream*, BOOL) { return E_NOTIMPL; }

HRESULT Camera::GetSizeMax(ULARGE_INTEGER*) { return E_NOTIMPL; }

HRESULT Camera::SupportsDocumentVersion(LONG, VARIANT_BOOL*) { return E_NOTIMPL; }

HRESULT Camera::GetObjectForDocumentVersion(LONG, IUnknown**) { return E_NOTIMPL; }

}  // namespace stratix
