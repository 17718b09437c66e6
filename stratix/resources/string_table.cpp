/*
 * Holds the text of every string id in one constant array and hands it out as a read-only view.
 * The rows follow the order of the ids, and the build fails when their number differs from the
 * size of the id range.
 */
#include "resources/string_table.h"

#include "resources/string_ids.h"

namespace stratix {

namespace {
// Each row names its id explicitly, so a text stays tied to its id even if rows are moved.
constexpr ObStringTableEntry kStrings[] = {
    {IDS_AZIMUTH, u"Azimuth"},
    {IDS_BACKGROUND_COLOR, u"Background Color"},
    {IDS_DISTANCE, u"Distance"},
    {IDS_VIEW_ANGLE, u"View Angle"},
    {IDS_INCLINATION, u"Inclination"},
    {IDS_CENTER_OFFSET, u"Center offset"},
    {IDS_ORTHO_EXTENT, u"Ortho Extent"},
    {IDS_PROJECTION_TYPE, u"Projection Type"},
    {IDS_ROLL, u"Roll"},
    {IDS_ROTATION, u"Rotation"},
    {IDS_SCALE, u"Scale"},
    {IDS_SUN_AZIMUTH, u"Sun Azimuth"},
    {IDS_SUN_CONTRAST, u"Sun Contrast"},
    {IDS_SUN_INCLINATION, u"Sun Inclination"},
    {IDS_TARGET, u"Target"},
    {IDS_TRANSLATION, u"Translation"},
    {IDS_TRANSPARENCY, u"Transparency"},
    {IDS_VERTICAL_EXAGGERATION, u"Vertical Exaggeration"},
    {IDS_VISIBILITY, u"Visibility"},
    {IDS_CAMERA, u"Camera"},
    {IDS_LAYER, u"Layer"},
    {IDS_SCENE, u"Scene"},
    {IDS_CAMERA_OF, u"Camera of "},
    {IDS_MAIN_VIEWER, u"Main Viewer"},
    {IDS_ORTHO, u"Ortho"},
    {IDS_PERSPECTIVE, u"Perspective"},
    {IDS_THE_SCENE, u"The Scene"},
    {IDS_TRACK_FROM_PATH, u"Track from path"},
    {IDS_X, u"X"},
    {IDS_Y, u"Y"},
    {IDS_Z, u"Z"},
    {IDS_MIN_X, u"Min X"},
    {IDS_MIN_Y, u"Min Y"},
    {IDS_MAX_X, u"Max X"},
    {IDS_MAX_Y, u"Max Y"},
    {IDS_YES, u"Yes"},
    {IDS_NO, u"No"},
    {IDS_KEYFRAME_N, u"Keyframe %d"},
    {IDS_RED, u"Red"},
    {IDS_GREEN, u"Green"},
    {IDS_BLUE, u"Blue"},
};
// Compares counts only, 41 rows against 640 - 600 + 1; a repeated or misplaced id would not change
// the result, so order and uniqueness are kept by hand.
static_assert(std::size(kStrings) == IDS_LAST - IDS_FIRST + 1, "one text per id");
}  // namespace

// The span points into the static array, so nothing is copied and callers have nothing to free.
std::span<const ObStringTableEntry> StringTable() { return kStrings; }

}  // namespace stratix
