// The depth-buffer settings a camera reads from the registry when it is made.
#pragma once

#include "platform/com.h"

#include <cstdint>

namespace test_support {

inline constexpr const OLECHAR* kCameraSettingsKey = u"SOFTWARE\\ZEPHRA\\Vistaro\\Settings";
inline constexpr const OLECHAR* kRatioSetting = u"Z-Buffer: Far-over-Near ratio";
inline constexpr const OLECHAR* kMaximumNearSetting = u"Z-Buffer: Maximum Near Distance";

// A DWORD value under the settings key (of HKEY_CURRENT_USER), written before a camera is
// made; failing to write it is a fatal test failure.
void WriteCameraSetting(const OLECHAR* name, uint32_t value);

}  // namespace test_support
