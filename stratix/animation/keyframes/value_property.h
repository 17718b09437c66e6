// What the value conversion needs to know of a property: its value type and whether its
// type calls it enumerated, read from the animation type.
#pragma once

#include "platform/com.h"
#include "stratix/interfaces/animation_type.h"
#include "stratix/interfaces/keyframe.h"

namespace stratix::value_conversion {

struct PropertyKind {
  LONG valueType = 0;
  bool enumerated = false;
};

// The value type at index; E_INVALIDARG for a null type or an index outside its properties.
HRESULT PropertyValueType(IAnimationType* type, LONG index, LONG& valueType);
// Value type and enumeration of the property at index (E_INVALIDARG as above).
HRESULT DescribeProperty(IAnimationType* type, LONG index, PropertyKind& kind);
// The keyframe's own type and the kind of its property at index. E_INVALIDARG for a null
// keyframe or a bad index; the failure of GetAnimationType when the type cannot be had.
HRESULT DescribeKeyframeProperty(IKeyframe* keyframe, LONG index, ComPtr<IAnimationType>& type,
                                 PropertyKind& kind);

}  // namespace stratix::value_conversion
