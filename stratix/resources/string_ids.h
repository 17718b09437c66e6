// Identifiers of the module's string table (captions, names and labels).
#pragma once

#include "platform/types.h"

namespace stratix {

// Numbers the module's texts consecutively from 600 to 640, with IDS_FIRST and IDS_LAST marking
// the two ends. The string table pairs each id with its text and checks its row count against
// these bounds, so a new id needs a row there as well as a number here.
inline constexpr UINT IDS_AZIMUTH = 600;
inline constexpr UINT IDS_BACKGROUND_COLOR = 601;
inline constexpr UINT IDS_DISTANCE = 602;
inline constexpr UINT IDS_VIEW_ANGLE = 603;
inline constexpr UINT IDS_INCLINATION = 604;
inline constexpr UINT IDS_CENTER_OFFSET = 605;
inline constexpr UINT IDS_ORTHO_EXTENT = 606;
inline constexpr UINT IDS_PROJECTION_TYPE = 607;
inline constexpr UINT IDS_ROLL = 608;
inline constexpr UINT IDS_ROTATION = 609;
inline constexpr UINT IDS_SCALE = 610;
inline constexpr UINT IDS_SUN_AZIMUTH = 611;
inline constexpr UINT IDS_SUN_CONTRAST = 612;
inline constexpr UINT IDS_SUN_INCLINATION = 613;
inline constexpr UINT IDS_TARGET = 614;
inline constexpr UINT IDS_TRANSLATION = 615;
inline constexpr UINT IDS_TRANSPARENCY = 616;
inline constexpr UINT IDS_VERTICAL_EXAGGERATION = 617;
inline constexpr UINT IDS_VISIBILITY = 618;
inline constexpr UINT IDS_CAMERA = 619;
inline constexpr UINT IDS_LAYER = 620;
inline constexpr UINT IDS_SCENE = 621;
// The stored text ends in a space, so the name can follow it directly.
inline constexpr UINT IDS_CAMERA_OF = 622;  // "Camera of " + viewer name
inline constexpr UINT IDS_MAIN_VIEWER = 623;
inline constexpr UINT IDS_ORTHO = 624;
inline constexpr UINT IDS_PERSPECTIVE = 625;
inline constexpr UINT IDS_THE_SCENE = 626;
inline constexpr UINT IDS_TRACK_FROM_PATH = 627;
inline constexpr UINT IDS_X = 628;
inline constexpr UINT IDS_Y = 629;
inline constexpr UINT IDS_Z = 630;
inline constexpr UINT IDS_MIN_X = 631;
inline constexpr UINT IDS_MIN_Y = 632;
inline constexpr UINT IDS_MAX_X = 633;
inline constexpr UINT IDS_MAX_Y = 634;
inline constexpr UINT IDS_YES = 635;
inline constexpr UINT IDS_NO = 636;
// The number must be passed as an int; 3 gives "Keyframe 3".
inline constexpr UINT IDS_KEYFRAME_N = 637;  // printf format with one %d
inline constexpr UINT IDS_RED = 638;
inline constexpr UINT IDS_GREEN = 639;
inline constexpr UINT IDS_BLUE = 640;

// Both bounds are inclusive, so the range holds 640 - 600 + 1 = 41 ids. When an id is added after
// IDS_BLUE, IDS_LAST must move to it: a 42nd row with the old bound stops the build.
inline constexpr UINT IDS_FIRST = IDS_AZIMUTH;
inline constexpr UINT IDS_LAST = IDS_BLUE;

}  // namespace stratix
