// The animatable properties of the three animation types as a scene file names them: the
// name, the value's kind and the property's index in its type's table (the library's
// animation types), so that reading, writing, building and capturing keyframes walk one
// table.
#pragma once

#include "scene_document.h"

#include <span>
#include <string_view>

namespace vistaro::app {

enum class ValueKind { Enum, Long, Double, Boolean, Point, Envelope, Color };

struct PropertyInfo {
  std::string_view name;
  ValueKind kind;
};

// Indexed by property index.
std::span<const PropertyInfo> PropertiesOf(TrackType type);

// "camera", "layer", "scene".
std::string_view TrackTypeName(TrackType type);

}  // namespace vistaro::app
