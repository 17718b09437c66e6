// What the animation track and environment tests share: the library's wrappers and the
// generic component's objects made through ObCreateInstance (the reference host's model
// library offers all of them), a host scene with a viewer and layers, and the poses a
// played animation leaves in it.
#pragma once

#include "kxanimation/kxanimation.h"
#include "obcore/obcore.h"
#include "stratix/interfaces/stratix.h"
#include "support/camera_readers.h"
#include "support/geometry.h"
#include "support/lists.h"
#include "support/registry_test.h"
#include "support/streams.h"
#include "support/test_object.h"
#include "vistaro/model.h"

#include <gtest/gtest.h>

namespace tracks_test {

using test_support::ByteVector;
using test_support::MakeLongList;
using test_support::MakePoint;
using test_support::MemoryStream;
using test_support::StreamBytes;

inline constexpr double kPi = 3.141592653589793;

template <class I>
ComPtr<I> Make(REFCLSID clsid) {
  ComPtr<I> made = ObCreate<I>(clsid);
  EXPECT_TRUE(made) << "class not made";
  return made;
}

// The object's IPersistStream data in a new memory stream, at position 0.
ComPtr<IStream> Saved(IUnknown* object);

// ---- The host ----------------------------------------------------------------------------

// A host scene with the viewer "Main" (its camera framing the scene) and the layers A, B
// and a group G holding C.
class Host {
 public:
  Host();
  IHostScene* scene() const { return build.scene(); }
  ComPtr<IUnknown> container() const { return com_query<IUnknown>(scene()); }
  ComPtr<IAnimationExtension> Extension() const;
  ComPtr<IKxAnimationEnvironment> Environment() const;
  ComPtr<IHostAnimationTracks> Tracks() const;
  // A player of the scene's environment in the scene.
  ComPtr<IKxAnimationPlayer> Player() const;
  LONG TrackCount() const;

  vistaro::SceneBuilder build;
  ComPtr<IHostViewer> viewer;
  ComPtr<ICamera> camera;
  ComPtr<IHostLayer> a, b, g, c;
};

// How many tracks the environment's selection holds (-1 when it gives no list).
LONG SelectedCount(IKxAnimationEnvironment* environment);

// What a played frame leaves in the host.
struct CameraPose {
  WKSPointZ target;
  double azimuth, inclination, roll, distance, viewAngle;
};
struct LayerPose {
  bool visible;
  LONG transparency;
  WKSPointZ translation, scale, rotation, center;
};
struct ScenePose {
  double ve, sunAzimuth, sunInclination;  // degrees
  LONG contrast;
  float red, green, blue;
};
CameraPose CameraPoseOf(ICamera* camera);
LayerPose LayerPoseOf(IHostScene* scene, IUnknown* layer);
ScenePose ScenePoseOf(IHostScene* scene);
void ExpectNear(const CameraPose& expected, const CameraPose& actual, double tolerance);
void ExpectNear(const LayerPose& expected, const LayerPose& actual, double tolerance);
void ExpectNear(const ScenePose& expected, const ScenePose& actual, double tolerance);

// ---- The formulas, written out on their own ---------------------------------------------------
// a0 + (a1 - a0)(0.9 s u^2 + 2.1 s^2 u + s^3), u = 1 - s.
double Ease(double a0, double a1, double s);
double Lerp(double a0, double a1, double s);
// Angles more than 180 degrees apart: the larger one less 360.
void ShortWay(double& a0, double& a1);
// The cubic Bezier from p0 to p1 whose handles (0.3 times the segment projected on
// prev -> p1 and next -> p0) follow the neighbours; a missing one: along the segment.
WKSPointZ Bezier(const WKSPointZ& prev, const WKSPointZ& p0, const WKSPointZ& p1,
                 const WKSPointZ& next, bool noPrevious, bool noNext, double s);
// The difference a - b brought into (-180, 180].
double AngleDifference(double a, double b);

}  // namespace tracks_test
