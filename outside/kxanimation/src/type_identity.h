// Class identifiers of animation types and keyframes, as the component compares and
// stores them: a type by IKxAnimationType::GetClassId, its keyframe class by
// GetKeyframeClassId, a keyframe object by its own class identifier.
#pragma once

#include "stratix/interfaces/animation_type.h"
#include "stratix/interfaces/keyframe.h"

#include <vector>

namespace kxanimation {

// The failure to report when something the component needs fails with `hr`: running out
// of memory as it is, anything else as `otherwise`.
inline HRESULT FailureOf(HRESULT hr, HRESULT otherwise) {
  return hr == E_OUTOFMEMORY ? hr : otherwise;
}

// What the track needs to know of its animation type.
struct TypeInfo {
  ComPtr<IKxAnimationType> type;  // null: no type
  GUID classId{};
  GUID keyframeClassId{};
  std::vector<LONG> propertyTypes;  // AnimationPropertyType of each property index

  LONG PropertyCount() const { return LONG(propertyTypes.size()); }
};

// Reads the type's class identifiers and property table. A null type gives the empty
// TypeInfo. E_FAIL when the type does not tell them (E_OUTOFMEMORY when memory ran out).
HRESULT DescribeType(IKxAnimationType* type, TypeInfo& info);
// The type's class identifier (GetClassId, IUidObject::GetGuid).
HRESULT TypeClassId(IKxAnimationType* type, GUID& classId);
// The class identifier of the keyframe's animation type.
HRESULT KeyframeTypeClassId(IKxKeyframe* keyframe, GUID& classId);
// The keyframe object's own class identifier (IClassID, then IPersist), or fallback.
GUID KeyframeClassId(IKxKeyframe* keyframe, const GUID& fallback);
// A type made from its class identifier (the type classes are per-thread singletons);
// REGDB_E_CLASSNOTREG when it cannot be made, E_OUTOFMEMORY when memory ran out.
HRESULT CreateType(const GUID& classId, TypeInfo& info);

}  // namespace kxanimation
