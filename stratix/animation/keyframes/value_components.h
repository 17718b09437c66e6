// The editable components of each property value type and their names, shared by the
// type side and the keyframe side of the value conversion.
#pragma once

#include "stratix/interfaces/keyframe.h"

namespace stratix::value_conversion {

// 3 for point and colour, 4 for envelope, 1 otherwise.
LONG ComponentCount(LONG valueType);
// The component a caller's index selects: the index itself for the named ones, the last
// component for any other (negative ones included).
LONG ComponentSlot(LONG valueType, LONG component);
// String id of the component's name; 0 for the value types without component names.
UINT ComponentNameId(LONG valueType, LONG component);

}  // namespace stratix::value_conversion
