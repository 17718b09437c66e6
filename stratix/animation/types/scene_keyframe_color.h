// The scene keyframe's colour channels: an RGB value packs red in the low byte, green in
// the next and blue in the third (red | green << 8 | blue << 16); the scene graph takes
// and reports channels as floats 0.0 .. 1.0.
#pragma once

#include "platform/types.h"

#include <array>

namespace stratix::scene_color {

// The three channel bytes of an RGB value: red, green, blue.
std::array<LONG, 3> SplitRgb(LONG rgb);
// byte b as the channel b / 255.0 (computed in double).
double ByteToChannel(LONG b);
// The channel c as a byte: the integer part of c * 255 computed in single precision,
// & 255. A channel whose product is not a number gives 0.
LONG ChannelToByte(float c);
// red | green << 8 | blue << 16 of three float channels.
LONG PackChannels(float red, float green, float blue);

}  // namespace stratix::scene_color
