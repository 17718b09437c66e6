/*
 * Maps an animation type to its static table of property names and kinds, where a row's position
 * is the index that the code reading and writing keyframe values passes to the library.
 */
#include "keyframe_properties.h"

namespace vistaro::app {

namespace {

// ViewValues and ValuesView address these rows by number: 0 is projection, 1 to 6 the perspective
// fields, 7 orthoExtent. Reordering rows here breaks both.
constexpr PropertyInfo kCamera[] = {
    {"projection", ValueKind::Enum},      {"target", ValueKind::Point},
    {"azimuth", ValueKind::Double},       {"inclination", ValueKind::Double},
    {"roll", ValueKind::Double},          {"distance", ValueKind::Double},
    {"viewAngle", ValueKind::Double},     {"orthoExtent", ValueKind::Envelope},
};
constexpr PropertyInfo kLayer[] = {
    {"visible", ValueKind::Boolean}, {"transparency", ValueKind::Long},
    {"translation", ValueKind::Point}, {"scale", ValueKind::Point},
    {"rotation", ValueKind::Point},  {"center", ValueKind::Point},
};
constexpr PropertyInfo kScene[] = {
    {"verticalExaggeration", ValueKind::Double}, {"sunAzimuth", ValueKind::Long},
    {"sunInclination", ValueKind::Long},         {"contrast", ValueKind::Long},
    {"background", ValueKind::Color},
};

}  // namespace

std::span<const PropertyInfo> PropertiesOf(TrackType type) {
  switch (type) {
    case TrackType::Camera: return kCamera;
    case TrackType::Layer: return kLayer;
    case TrackType::Scene: return kScene;
  }
  // A value outside the enum gives an empty span, so loops over the table do nothing.
  return {};
}

std::string_view TrackTypeName(TrackType type) {
  switch (type) {
    case TrackType::Camera: return "camera";
    case TrackType::Layer: return "layer";
    case TrackType::Scene: return "scene";
  }
  return "";
}

}  // namespace vistaro::app
