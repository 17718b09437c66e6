// Reads the two depth-buffer settings when a camera is constructed. A value that is
// missing (or not a DWORD) is written with its default, so the defaults show up in the
// registry on first use; the camera never writes them afterwards.
#include "camera/camera.h"

#include "camera/camera_settings.h"
#include "obcore/obcore.h"

namespace stratix {

namespace {

// The DWORD under `name`, or the field's default (which is then stored under that name).
void ReadSetting(CRegKey& key, const OLECHAR* name, double& field) {
  const DWORD candidate = static_cast<DWORD>(field);
  DWORD value = 0;
  if (key.QueryValue(value, name) == ERROR_SUCCESS) {
    field = static_cast<double>(value);
    return;
  }
  key.SetValue(candidate, name);
}

}  // namespace

void Camera::ReadSettings() {
  CRegKey key;
  if (key.Create(HKEY_CURRENT_USER, kCameraSettingsKey, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                 nullptr) != ERROR_SUCCESS)
    return;
  ReadSetting(key, kFarOverNearRatioValue, farOverNearRatio_);
  ReadSetting(key, kMaximumNearDistanceValue, maximumNearDistance_);
  key.Close();
}

}  // namespace stratix
