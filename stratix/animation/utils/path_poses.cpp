/*
 * Turns path vertices into time stamps and, for a fly-through, into orientations and look-at
 * targets. ComputePoses makes one pass over the vertices, carrying the distance travelled, the
 * path's last direction and the last angles used from one vertex to the next. For each vertex it
 * asks PathSearch for a point further along, derives heading and pitch from it, applies the
 * orientation modes and places the target. PathSearch keeps its position between calls, so the
 * wanted distances must not shrink.
 */
#include "animation/utils/path_poses.h"

#include "math/constants.h"

#include <algorithm>
#include <cmath>

namespace stratix::path_track {

namespace {

constexpr double kNoHorizontalDisplacement = 1e-8;
constexpr double kNoSegment = 1e-7;
constexpr double kTwoPi = 2 * kPi;

}  // namespace

PathMeasure MeasurePath(std::span<const WKSPointZ> vertices) {
  PathMeasure measure;
  for (std::size_t i = 1; i < vertices.size(); ++i) {
    const WKSPointZ& a = vertices[i - 1];
    const WKSPointZ& b = vertices[i];
    measure.planar += std::sqrt((b.X - a.X) * (b.X - a.X) + (b.Y - a.Y) * (b.Y - a.Y));
    measure.travel += SegmentLength(a, b);
  }
  return measure;
}

double ReachLength(const PathMeasure& measure) {
  return measure.planar > 0 ? measure.planar : measure.travel;
}

double SegmentLength(const WKSPointZ& a, const WKSPointZ& b) { return (b - a).Norm(2); }

// Adds segment lengths from the stored vertex until the sum reaches wanted, then interpolates in
// that segment. For (0,0,0), (3,0,0), (3,4,0) and wanted 5 the sums are 3 and 7, so f is (5 - 3) /
// 4 = 0.5 and the result is (3,2,0). At least one vertex is required, as previous is dereferenced
// at the end.
WKSPointZ PathSearch::PointAtDistance(double wanted) {
  const std::size_t n = vertices_.size();
  double a = distanceAtIndex_, aPrevious = a;
  const WKSPointZ* previous = nullptr;
  const WKSPointZ* beforePrevious = nullptr;
  bool found = false;
  for (std::size_t k = index_; k < n && !found; ++k) {
    const WKSPointZ& q = vertices_[k];
    if (previous) {
      aPrevious = a;
      a += SegmentLength(*previous, q);
      if (a >= wanted) {
        // The segment's start is stored, not its end, since the next, larger distance may still
        // lie in this segment.
        index_ = k - 1;
        distanceAtIndex_ = aPrevious;
        found = true;
      }
    }
    beforePrevious = previous;
    previous = &q;
  }
  const double segment = a - aPrevious;
  if (!found) {
    // This makes f come out as 1.1 below, a tenth past the last vertex.
    wanted = a + 0.1 * segment;
    // The next search starts at the last segment instead of rescanning from here.
    if (beforePrevious) {
      index_ = n - 2;
      distanceAtIndex_ = aPrevious;
    }
  }
  // Keeps the division below away from a segment of no length, and covers a single vertex, which
  // has no segment at all.
  if (!beforePrevious || !(std::fabs(aPrevious - a) > kNoSegment)) return *previous;
  const double f = (wanted - aPrevious) / segment;
  return *beforePrevious + f * (*previous - *beforePrevious);
}

double PathHeading(const WKSPointZ& p, const WKSPointZ& ahead, double fallback) {
  const double dx = ahead.X - p.X, dy = ahead.Y - p.Y;
  if (std::fabs(dx) + std::fabs(dy) < kNoHorizontalDisplacement) return fallback;
  return std::atan2(dy, dx);
}

double PathPitch(const WKSPointZ& p, const WKSPointZ& ahead, double fallback) {
  const double dx = ahead.X - p.X, dy = ahead.Y - p.Y, dz = ahead.Z - p.Z;
  if (dx == 0 && dy == 0 && dz == 0) return fallback;
  return std::atan2(dz, std::sqrt(dx * dx + dy * dy));
}

double ClampPitch(double pitch) { return std::clamp(pitch, -kPitchLimit, kPitchLimit); }

// Negative headings are first raised by 2 pi. From 3.0 to -3.0 the second becomes 3.283 and the
// turn is +0.283, the short way across pi. Equal headings give a full 2 pi, which the last step
// folds to 0.
double HeadingTurn(double h0, double h1) {
  if (h0 < 0) h0 += kTwoPi;
  if (h1 < 0) h1 += kTwoPi;
  double turn = h1 > h0 ? h1 - h0 : (kTwoPi - h0) + h1;
  if (turn > kPi) turn = -(kTwoPi - turn);
  return turn;
}

WKSPointZ PlaceTarget(const WKSPointZ& p, double heading, double pitch, double reach) {
  const double horizontal = std::cos(pitch) * reach;
  return {p.X + std::cos(heading) * horizontal, p.Y + std::sin(heading) * horizontal,
          p.Z + std::sin(pitch) * reach};
}

namespace {

// The moded angle: the option value (mode 1), the value added to the path's own angle
// (mode 2), else the held angle (the path's own on the first vertex).
double ModedAngle(LONG mode, double degrees, double pathAngle, double held, bool first) {
  if (mode == 1) return degrees * RadiansPerDegree;
  if (mode == 2) return degrees * RadiansPerDegree + pathAngle;
  return first ? pathAngle : held;
}

}  // namespace

void ComputePoses(std::span<const WKSPointZ> vertices, bool flyThrough, double lookAheadFactor,
                  const Orientation& o, std::vector<VertexPose>& poses) {
  poses.clear();
  poses.reserve(vertices.size());
  const double reach = ReachLength(MeasurePath(vertices));
  // A reach of 400 and a factor of 0.5 look 50 ahead. The floor of 0.001 keeps the distance
  // positive when the factor is zero or negative.
  const double lookAhead = std::max(lookAheadFactor, 0.001) * 0.25 * reach;
  PathSearch search(vertices);
  double travelled = 0;
  double heading = 0, pitch = 0;
  double pathHeading = 0, pathPitch = 0;
  double previousHeading = NotANumber;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const WKSPointZ& p = vertices[i];
    if (i > 0) travelled += SegmentLength(vertices[i - 1], p);
    VertexPose pose;
    // The distance travelled is 3D while reach is planar if it can be, so a sloping path ends
    // above 1: a single segment 3 across and 4 up ends at 5/3.
    pose.time = travelled / reach;
    if (flyThrough) {
      const WKSPointZ ahead = search.PointAtDistance(travelled + lookAhead);
      pathHeading = PathHeading(p, ahead, pathHeading);
      pathPitch = PathPitch(p, ahead, pathPitch);
      const bool first = i == 0;
      heading = ModedAngle(o.azimuthMode, o.azimuth, pathHeading, heading, first);
      pitch = ClampPitch(ModedAngle(o.inclinationMode, o.inclination, pathPitch, pitch, first));
      double roll = o.roll;
      // Banking follows the turn of the path's own heading, not the moded one: with a factor of
      // 0.5, a left turn of 90 degrees takes 45 off the roll. The first vertex has no earlier
      // heading, marked by NaN, and does not bank.
      if (o.rollMode != 1 && !std::isnan(previousHeading))
        roll -= HeadingTurn(previousHeading, pathHeading) * o.rollFactor * DegreesPerRadian;
      previousHeading = pathHeading;
      pose.heading = heading;
      pose.pitch = pitch;
      pose.roll = roll;
      pose.target = PlaceTarget(p, heading, pitch, 0.25 * reach);
    }
    poses.push_back(pose);
  }
}

}  // namespace stratix::path_track
