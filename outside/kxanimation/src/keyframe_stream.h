// One keyframe in the track stream (kxanimation/persistence.h): its class, name, time
// stamp, active flags and every property value, read and written through IKxKeyframe.
#pragma once

#include "stream_io.h"
#include "type_identity.h"

namespace kxanimation {

// The smallest keyframe record: class, empty name, time, property count.
inline constexpr std::size_t kMinimumKeyframeBytes = 16 + 4 + 8 + 4;

HRESULT WriteKeyframe(StreamWriter& writer, IKxKeyframe* keyframe, const TypeInfo& type);
// A new keyframe of the type's keyframe class holding what the stream says; time receives
// its time stamp. Failures are the reader's (kxanimation/persistence.h).
bool ReadKeyframe(StreamReader& reader, const TypeInfo& type, ComPtr<IKxKeyframe>& keyframe,
                  double& time);

}  // namespace kxanimation
