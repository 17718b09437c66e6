// The bookmark's own part of IClone: copying and comparing the view. KeyframeBase copies
// name, time stamp and flags after the values and makes the copy for Clone.
#include "bookmarks/bookmark.h"

namespace stratix {

namespace {

// Targets this close (squared distance) count as the same.
constexpr double kTargetTolerance2 = 1e-6;

// A comparison that cannot be decided (NaN coordinates) passes the tolerance test.
bool TargetsMatch(const WKSPointZ& a, const WKSPointZ& b) {
  const WKSPointZ d = a - b;
  return !(Dot(d, d) > kTargetTolerance2);
}

}  // namespace

HRESULT Bookmark3D::AssignValues(const Bookmark3D& source) {
  view_ = source.view_;
  return S_OK;
}

// Both projections are compared, whatever the projection type; the ortho extents exactly,
// so a NaN bound is equal to nothing.
HRESULT Bookmark3D::ValuesEqual(const Bookmark3D& other, bool& equal) {
  const bookmark::View& a = view_;
  const bookmark::View& b = other.view_;
  equal = a.projectionType == b.projectionType && TargetsMatch(a.target, b.target) &&
          a.azimuth == b.azimuth && a.inclination == b.inclination && a.roll == b.roll &&
          a.distance == b.distance && a.viewAngle == b.viewAngle && a.ortho == b.ortho;
  return S_OK;
}

}  // namespace stratix
