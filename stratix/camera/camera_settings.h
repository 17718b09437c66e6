// The per-user settings of the camera's depth-buffer fit: registry key and value names.
#pragma once

#include "platform/types.h"

namespace stratix {

// Under HKEY_CURRENT_USER; both values are REG_DWORD.
inline constexpr const OLECHAR* kCameraSettingsKey = u"SOFTWARE\\ZEPHRA\\Vistaro\\Settings";
inline constexpr const OLECHAR* kFarOverNearRatioValue = u"Z-Buffer: Far-over-Near ratio";
inline constexpr const OLECHAR* kMaximumNearDistanceValue = u"Z-Buffer: Maximum Near Distance";

inline constexpr double kDefaultFarOverNearRatio = 1024;
inline constexpr double kDefaultMaximumNearDistance = 25;

}  // namespace stratix
