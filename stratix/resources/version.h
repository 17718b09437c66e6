// The module's version data.
#pragma once

#include "platform/types.h"

namespace stratix {

inline constexpr WORD kVersionMajor = 1;
inline constexpr WORD kVersionMinor = 0;
inline constexpr WORD kVersionPatch = 0;
// Written by hand beside the three numbers, 1, 0 and 0 as "1.0.0"; nothing here derives one from
// the other, so change them together.
inline constexpr const OLECHAR* kVersionText = u"1.0.0";
inline constexpr const OLECHAR* kFileDescription = u"Stratix 3D camera and animation components";
inline constexpr const OLECHAR* kInternalName = u"libstratix";
inline constexpr const OLECHAR* kOriginalFileName = u"libstratix.so";

}  // namespace stratix
