// What the bookmark tests share: a registry directory of their own, bookmarks and cameras
// made through the class factories (as a host makes them, by ObCreateInstance), geometry
// makers and readers, and keyframe shortcuts.
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"
#include "stratix/host/obcore.h"
#include "stratix/interfaces/bookmark.h"
#include "stratix/interfaces/camera.h"
#include "stratix/interfaces/keyframe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace bookmark_test {

struct Xyz {
  double x, y, z;
};

struct Box {
  double minX, minY, minZ, maxX, maxY, maxZ;
};

// A fresh registry directory per test (STRATIX_REGISTRY_DIR), removed afterwards.
class BookmarkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  std::filesystem::path dir_;
};

template <class I>
ComPtr<I> As(IUnknown* object) {
  return com_query<I>(object);
}

// New objects through ObCreateInstance.
ComPtr<IBookmark3D> NewBookmark();
ComPtr<ICamera3> NewCamera();

ComPtr<IGeoPoint> MakePoint(Xyz p);
ComPtr<IGeoEnvelope> MakeEnvelope(const Box& box);
Xyz Coords(IGeoPoint* point);
Box Bounds(IGeoEnvelope* envelope);

// A defined perspective camera looking from observer at target (the camera's VE set
// first, so it scales nothing), with roll and view field angle.
ComPtr<ICamera3> PerspectiveCamera(Xyz observer, Xyz target, double roll = 0,
                                   double viewAngle = 55, double ve = 1);
// A defined orthographic camera showing box (through ZoomToExtent in ortho mode).
ComPtr<ICamera3> OrthoCamera(const Box& box, double ve = 1);

// The camera's state as its getters report it.
Xyz Target(ICamera* camera);
Xyz Observer(ICamera* camera);
Box OrthoExtent(ICamera* camera);
double Azimuth(ICamera* camera);
double Inclination(ICamera* camera);
double Roll(ICamera* camera);
double Distance(ICamera* camera);
double ViewAngle(ICamera* camera);
LONG ProjectionType(ICamera* camera);
// The camera's stored observer and target fields, whatever its projection type.
Xyz TargetField(ICamera* camera);
Xyz ObserverField(ICamera* camera);

// The keyframe face of a bookmark, and values through it.
ComPtr<IKeyframe> KeyframeOf(IUnknown* bookmark);
double DoubleValue(IKeyframe* keyframe, LONG index);
Xyz PointValue(IKeyframe* keyframe, LONG index);
Box EnvelopeValue(IKeyframe* keyframe, LONG index);
LONG EnumValue(IKeyframe* keyframe, LONG index);
// The active flags, 8 booleans.
std::vector<bool> ActiveFlags(IKeyframe* keyframe);
// The indices GetActiveProperties lists.
std::vector<LONG> ActiveList(IKeyframe* keyframe);
ComPtr<ILongArray> LongList(std::initializer_list<LONG> values);

// A perspective keyframe with the given view and time stamp (all flags TRUE).
struct PerspectiveView {
  Xyz target;
  double azimuth, inclination, roll, distance, viewAngle;
};
ComPtr<IKeyframe> PerspectiveKeyframe(const PerspectiveView& view, double time = 0);
// An orthographic keyframe showing box (flags TRUE).
ComPtr<IKeyframe> OrthoKeyframe(const Box& box, double time = 0);

// An owned VT_UNKNOWN VARIANT holding the object.
Variant ObjectArg(IUnknown* object);

// The difference of two angles in degrees, brought into (-180, 180].
double AngleDifference(double a, double b);

// The bytes of a stream, from its start.
std::vector<unsigned char> StreamBytes(IStream* stream);
ComPtr<IStream> StreamOn(const std::vector<unsigned char>& bytes);
// The stream's current position.
uint64_t StreamPosition(IStream* stream);

void ExpectNear(Xyz expected, Xyz actual, double tolerance);
void ExpectNear(const Box& expected, const Box& actual, double tolerance);

}  // namespace bookmark_test
