// Stereo viewing settings. These operations answer E_NOTIMPL in this build.
#include "stratix/camera/camera.h"

namespace stratix {

HRESULT Camera::GetStereoMode(LONG*) { return E_NOTIMPL; }

HRESULT Camera::SetStereoMode(LONG) { return E_NOTIMPL; }

HRESULT Camera::GetStereoEye(LONG*) { return E_NOTIMPL; }

HRESULT Camera::SetStereoEye(LONG) { return E_NOTIMPL; }

HRESULT Camera::GetStereoFormat(LONG*) { return E_NOTIMPL; }

HRESULT Camera::SetStereoFormat(LONG) { return E_NOTIMPL; }

HRESULT Camera::GetEyeSeparation(double*) { return E_NOTIMPL; }

HRESULT Camera::SetEyeSeparation(double) { return E_NOTIMPL; }

HRESULT Camera::GetStereoParallax(double*) { return E_NOTIMPL; }

HRESULT Camera::SetStereoParallax(double) { return E_NOTIMPL; }

HRESULT Camera::GetEyeOrder(LONG*) { return E_NOTIMPL; }

HRESULT Camera::SetEyeOrder(LONG) { return E_NOTIMPL; }

HRESULT Camera::IsStereoSupported(SHORT*) { return E_NOTIMPL; }

}  // namespace stratix
