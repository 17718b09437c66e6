// What the bookmark tests share beyond tests/support: bookmarks and cameras made through
// the class factories (as a host makes them, by ObCreateInstance), readers of a camera's
// stored fields, and keyframe shortcuts.
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"
#include "obcore/obcore.h"
#include "stratix/interfaces/bookmark.h"
#include "stratix/interfaces/camera.h"
#include "stratix/interfaces/keyframe.h"
#include "support/camera_readers.h"
#include "support/geometry.h"
#include "support/lists.h"
#include "support/registry_test.h"
#include "support/streams.h"
#include "vistaro/model.h"

#include <gtest/gtest.h>

#include <vector>

namespace bookmark_test {

// A fresh registry directory per test (STRATIX_REGISTRY_DIR), removed afterwards.
using BookmarkTest = test_support::RegistryTest;

// And a host scene whose viewer "Main" and its camera the test works on.
class MainViewerTest : public BookmarkTest {
 protected:
  void SetUp() override;

  vistaro::SceneBuilder scene;
  ComPtr<IHostViewer> viewer;
  ComPtr<ICamera> camera;
};

template <class I>
ComPtr<I> As(IUnknown* object) {
  return com_query<I>(object);
}

// New objects through ObCreateInstance.
ComPtr<IBookmark3D> NewBookmark();
ComPtr<ICamera3> NewCamera();

using test_support::BoxOf;
using test_support::Coords;
using test_support::ExpectNear;
using test_support::MakeEnvelope;
using test_support::MakePoint;

// A defined perspective camera looking from observer at target (the camera's VE set
// first, so it scales nothing), with roll and view field angle.
ComPtr<ICamera3> PerspectiveCamera(WKSPointZ observer, WKSPointZ target, double roll = 0,
                                   double viewAngle = 55, double ve = 1);
// A defined orthographic camera showing box (through ZoomToExtent in ortho mode).
ComPtr<ICamera3> OrthoCamera(const BoundingBox& box, double ve = 1);

// The camera's state as its getters report it.
using test_support::Azimuth;
using test_support::Distance;
using test_support::Inclination;
using test_support::Observer;
using test_support::ProjectionType;
using test_support::Roll;
using test_support::Target;
using test_support::ViewAngle;
// The camera's stored observer and target fields, whatever its projection type, and the
// displayed ortho extent.
using test_support::ObserverPoint;
using test_support::OrthoExtent;
using test_support::TargetPoint;

// The keyframe face of a bookmark, and values through it.
ComPtr<IKeyframe> KeyframeOf(IUnknown* bookmark);
double DoubleValue(IKeyframe* keyframe, LONG index);
WKSPointZ PointValue(IKeyframe* keyframe, LONG index);
BoundingBox EnvelopeValue(IKeyframe* keyframe, LONG index);
LONG EnumValue(IKeyframe* keyframe, LONG index);
// The active flags, 8 booleans.
std::vector<bool> ActiveFlags(IKeyframe* keyframe);
// The indices GetActiveProperties lists, and a list to hand in.
using test_support::ActiveProperties;
using test_support::MakeLongList;

// A perspective keyframe with the given view and time stamp (all flags TRUE).
struct PerspectiveView {
  WKSPointZ target;
  double azimuth, inclination, roll, distance, viewAngle;
};
ComPtr<IKeyframe> PerspectiveKeyframe(const PerspectiveView& view, double time = 0);
// An orthographic keyframe showing box (flags TRUE).
ComPtr<IKeyframe> OrthoKeyframe(const BoundingBox& box, double time = 0);

// An owned VT_UNKNOWN VARIANT holding the object.
Variant ObjectArg(IUnknown* object);

// The difference of two angles in degrees, brought into (-180, 180].
double AngleDifference(double a, double b);

// Streams on bytes and the bytes of streams.
using test_support::MemoryStream;
using test_support::StreamBytes;
using test_support::StreamPosition;

}  // namespace bookmark_test
