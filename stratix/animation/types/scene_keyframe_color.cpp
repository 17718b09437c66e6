/*
 * Converts packed colour values to channels and back with shifts, masks and a scale of 255,
 * holding no state.
 */
#include "animation/types/scene_keyframe_color.h"

#include "animation/types/layer_keyframe_shared.h"

namespace stratix::scene_color {

std::array<LONG, 3> SplitRgb(LONG rgb) {
  const auto bits = static_cast<uint32_t>(rgb);
  return {static_cast<LONG>(bits & 0xFF), static_cast<LONG>((bits >> 8) & 0xFF),
          static_cast<LONG>((bits >> 16) & 0xFF)};
}

double ByteToChannel(LONG b) { return b / 255.0; }

LONG ChannelToByte(float c) {
  const float scaled = c * 255.0f;
  // The mask wraps an out-of-range channel, it does not clamp it: 2.0 scales to 510 and gives 254.
  return keyframe_values::TruncateToLong(scaled) & 0xFF;
}

LONG PackChannels(float red, float green, float blue) {
  return ChannelToByte(red) | ChannelToByte(green) << 8 | ChannelToByte(blue) << 16;
}

}  // namespace stratix::scene_color
