// The geometry of a track built from a 3D path, on plain coordinates: the path's lengths,
// the look-ahead search along it, and each vertex's heading, pitch, roll, target and time
// stamp. Angles are radians except the roll (degrees); headings turn counter-clockwise
// from +x.
//
// Lengths. The path's reach length is its planar (x, y) length, or its 3D length when the
// planar one is 0 (a vertical path): the look-ahead distance, the target distance and the
// time stamps are measured in it, so none of them divides by zero. A path that goes
// nowhere (every vertex the same) has no reach length; the caller refuses it.
#pragma once

#include "platform/types.h"
#include "stratix/host/wkspointz.h"

#include <cstddef>
#include <span>
#include <vector>

namespace stratix::path_track {

// Pitches are held within +-(pi/2 - 0.001), so the camera never looks straight up or down.
inline constexpr double kPitchLimit = 1.5697963267948967;

struct PathMeasure {
  double planar = 0;  // sum of the segments' x-y lengths
  double travel = 0;  // sum of the segments' 3D lengths
};
PathMeasure MeasurePath(std::span<const WKSPointZ> vertices);
// planar when > 0, else travel (0: the path goes nowhere).
double ReachLength(const PathMeasure& measure);

// The 3D distance between two vertices; every distance along the path is a sum of these,
// taken in vertex order, so a sum restarted at a stored vertex gives the same numbers.
double SegmentLength(const WKSPointZ& a, const WKSPointZ& b);

// The point at a distance along the path (3D), searched forward from where the last search
// stopped: successive searches for growing distances together walk the path once.
class PathSearch {
 public:
  explicit PathSearch(std::span<const WKSPointZ> vertices) : vertices_(vertices) {}

  // The point at wanted on the segment holding it; beyond the last vertex, on the last
  // segment extended by a tenth of its length past the last vertex (the direction stays the
  // last segment's). A segment of no length gives its end vertex. The search then resumes
  // at that segment's start (the last segment when wanted lay beyond the end).
  WKSPointZ PointAtDistance(double wanted);
  std::size_t Index() const { return index_; }

 private:
  std::span<const WKSPointZ> vertices_;
  std::size_t index_ = 0;        // the vertex a search starts at
  double distanceAtIndex_ = 0;   // the distance along the path to that vertex
};

// How the camera or layer is turned along the path (the options' orientation modes).
struct Orientation {
  LONG azimuthMode = 2;      // OrientationMode: 1 absolute, 2 relative to the path
  LONG inclinationMode = 2;  // other values hold the previous vertex's angle
  LONG rollMode = 1;         // 1 fixed; other values bank with the heading's turns
  double azimuth = 0;        // degrees
  double inclination = 0;    // degrees
  double roll = 0;           // degrees
  double rollFactor = 0;     // degrees of roll per degree of heading change
};

// The path's own direction from p towards the look-ahead point: atan2(dy, dx), or
// `fallback` when the point lies straight above or below p (|dx| + |dy| < 1e-8).
double PathHeading(const WKSPointZ& p, const WKSPointZ& ahead, double fallback);
// atan2(dz, planar distance), or `fallback` when the point is p itself.
double PathPitch(const WKSPointZ& p, const WKSPointZ& ahead, double fallback);
double ClampPitch(double pitch);
// The turn from heading h0 to h1, in (-pi, pi]: counter-clockwise positive.
double HeadingTurn(double h0, double h1);
// The point `reach` from p along heading and pitch.
WKSPointZ PlaceTarget(const WKSPointZ& p, double heading, double pitch, double reach);

struct VertexPose {
  double time = 0;     // travel along the path to the vertex / reach length
  WKSPointZ target{};  // fly-through: where the camera looks, a quarter reach ahead
  double heading = 0;  // the orientation at the vertex (fly-through)
  double pitch = 0;
  double roll = 0;     // degrees
};

// The pose at every vertex. flyThrough false: time stamps only. lookAheadFactor: the
// look-ahead distance is max(factor, 0.001) quarters of the reach length. A heading or
// pitch whose mode is neither 1 nor 2 starts as the path's own direction at the first
// vertex and keeps it; when the look-ahead point gives no direction, the path's last
// defined one is kept (0 before any). Throws std::bad_alloc.
void ComputePoses(std::span<const WKSPointZ> vertices, bool flyThrough, double lookAheadFactor,
                  const Orientation& orientation, std::vector<VertexPose>& poses);

}  // namespace stratix::path_track
