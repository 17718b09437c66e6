// Loads the library with dlopen, makes a Camera through its class factory and drives the
// camera's state and orientation as a host would. Geometry objects come from the camera
// itself (GetObserver hands out a point, GetUpDirection a vector). Exit code 0 when every
// check holds.
#include "platform/com.h"
#include "stratix/host/geometry.h"
#include "stratix/host/wkspointz.h"
#include "stratix/interfaces/camera.h"
#include "stratix/interfaces/classes.h"
#include "stratix/interfaces/module.h"
#include "support/scratch_dir.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);
using CanUnloadNowFn = HRESULT (*)();

int failures = 0;

// A failed check is counted and the run goes on, so one run can report several failures; main
// turns the count into the exit code.
void Check(bool ok, const char* what, int line) {
  if (ok) return;
  ++failures;
  std::fprintf(stderr, "line %d: check failed: %s\n", line, what);
}
#define CHECK(expr) Check((expr), #expr, __LINE__)
// A NaN operand makes the comparison false, so a value that was not filled in fails here whatever
// the tolerance.
#define CHECK_NEAR(a, b, tol) Check(std::fabs((a) - (b)) <= (tol), #a " near " #b, __LINE__)

class Library {
 public:
  // RTLD_NOW resolves the library's undefined functions at load, so a missing one fails here and
  // not in the middle of a check. RTLD_LOCAL keeps its symbols out of the lookup for libraries
  // loaded later.
  explicit Library(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
  ~Library() { Close(); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  explicit operator bool() const { return handle_ != nullptr; }
  template <class F>
  F Symbol(const char* name) const {
    return reinterpret_cast<F>(dlsym(handle_, name));
  }
  // Clearing the handle makes a second Close, such as the destructor's, do nothing and return 0.
  int Close() {
    int rc = handle_ ? dlclose(handle_) : 0;
    handle_ = nullptr;
    return rc;
  }

 private:
  void* handle_;
};

// The camera's geometry objects, reused as inputs.
struct Host {
  ComPtr<ICamera3> camera;
  ComPtr<IGeoPoint> point;
  ComPtr<IGeoVector3D> vector;

  // There is one shared point, overwritten by the next call, so two results of At can't be held at
  // once. Place relies on SetObserver having taken the coordinates before the target is written
  // into the same object.
  IGeoPoint* At(double x, double y, double z) {
    point->PutCoords(x, y);
    point->PutZ(z);
    return point.get();
  }
  void Place(WKSPointZ observer, WKSPointZ target) {
    CHECK(camera->SetObserver(At(observer.X, observer.Y, observer.Z)) == S_OK);
    CHECK(camera->SetTarget(At(target.X, target.Y, target.Z)) == S_OK);
  }
  WKSPointZ Get(HRESULT (ICamera3::*getter)(IGeoPoint**)) {
    ComPtr<IGeoPoint> p;
    // Starting from NaN makes a getter that fails or writes nothing fail the caller's comparison
    // too, instead of passing on a plausible zero.
    WKSPointZ c{NAN, NAN, NAN};
    CHECK((camera.get()->*getter)(p.put()) == S_OK && p);
    if (p) {
      p->QueryCoords(&c.X, &c.Y);
      p->GetZ(&c.Z);
    }
    return c;
  }
  WKSPointZ Up() {
    ComPtr<IGeoVector3D> v;
    WKSPointZ c{NAN, NAN, NAN};
    CHECK(camera->GetUpDirection(v.put()) == S_OK && v);
    if (v) v->QueryComponents(&c.X, &c.Y, &c.Z);
    return c;
  }
  double Value(HRESULT (ICamera3::*getter)(double*)) {
    double v = NAN;
    CHECK((camera.get()->*getter)(&v) == S_OK);
    return v;
  }
};

// The tolerance applies per axis and is inclusive, so 0 demands exact equality. The line comes
// from the macro, so the report names the caller's check and not this function.
void CheckPoint(WKSPointZ expected, WKSPointZ actual, double tolerance, int line) {
  Check(std::fabs(expected.X - actual.X) <= tolerance &&
            std::fabs(expected.Y - actual.Y) <= tolerance &&
            std::fabs(expected.Z - actual.Z) <= tolerance,
        "point matches", line);
}
#define CHECK_POINT(expected, actual, tol) CheckPoint(expected, actual, tol, __LINE__)

void DriveIdentity(Host& h) {
  void* one = nullptr;
  void* two = nullptr;
  void* three = nullptr;
  CHECK(h.camera->QueryInterface(IID_ICamera, &one) == S_OK);
  CHECK(h.camera->QueryInterface(IID_ICamera2, &two) == S_OK);
  CHECK(h.camera->QueryInterface(IID_ICamera3, &three) == S_OK);
  CHECK(one == two && two == three && three == h.camera.get());
  // These raw pointers each hold a reference. One left over would keep the camera alive and make
  // the last DllCanUnloadNow check in Run fail.
  for (void* p : {one, two, three})
    if (p) static_cast<IUnknown*>(p)->Release();
  ComPtr<IPersist> persist = h.camera.query<IPersist>();
  ComPtr<IPersistStream> persistStream = h.camera.query<IPersistStream>();
  CHECK(persist && static_cast<IPersist*>(persistStream.get()) == persist.get());
  CLSID clsid = GUID_NULL;
  CHECK(persist && persist->GetClassID(&clsid) == S_OK && clsid == CLSID_Camera);
  ComPtr<IClassID> tearOff = h.camera.query<IClassID>();
  // Reset so that the answer of GetClassID can't satisfy the check of GetCLSID.
  clsid = GUID_NULL;
  CHECK(tearOff && tearOff->GetCLSID(&clsid) == S_OK && clsid == CLSID_Camera);
  CHECK(h.camera.query<ICameraInternal>() && h.camera.query<IStereoCamera>());
}

void DriveDefaults(Host& h) {
  VARIANT_BOOL defined = VARIANT_TRUE;
  // Needs a camera that has not been placed yet, which is why this runs before the orientation
  // checks. The flag starts as VARIANT_TRUE to prove that the call writes it even when it returns
  // S_FALSE.
  CHECK(h.camera->IsDefined(&defined) == S_FALSE && defined == VARIANT_FALSE);
  CHECK(h.Value(&ICamera3::GetViewFieldAngle) == 55.0);
  CHECK(h.Value(&ICamera3::GetViewingDistance) == 0.0);
  LONG type = 0;
  CHECK(h.camera->GetProjectionType(&type) == S_OK && type == 1);
  float r = 0, g = 0, b = 0;
  CHECK(h.camera->GetColor(&r, &g, &b) == S_OK && r == 0.1f && g == 0.2f && b == 0.4f);
  CHECK(h.camera->SetColor(1, 0.5f, 0) == S_OK);
  CHECK(h.camera->GetColor(&r, &g, &b) == S_OK && r == 1 && g == 0.5f && b == 0);
  LONG x = -1, y = -1, w = -1, hh = -1;
  CHECK(h.camera->GetViewport(&x, &y, &w, &hh) == S_OK && x == 0 && y == 0 && w == 1 && hh == 1);
  // A height of 0 is raised to 1, so 800 by 0 is read back as 800 by 1.
  CHECK(h.camera->SetViewport(0, 0, 800, 0) == S_OK);
  CHECK(h.camera->GetViewport(&x, &y, &w, &hh) == S_OK && w == 800 && hh == 1);
  // Angles above the range are accepted and clamped: 200 is stored as 180.
  CHECK(h.camera->SetViewFieldAngle(200) == S_OK && h.Value(&ICamera3::GetViewFieldAngle) == 180);
  CHECK(h.camera->SetViewFieldAngle(55) == S_OK);
  ComPtr<ICameraInternal> internal = h.camera.query<ICameraInternal>();
  double exaggeration = 0;
  CHECK(internal && internal->GetVerticalExaggeration(&exaggeration) == S_OK &&
        exaggeration == 1.0);
  CHECK(h.camera->AttachToHost(nullptr) == S_OK);
}

void DriveProjectionAndRoll(Host& h) {
  // Values other than 1 and 2 read back as 1. The last row leaves the camera in projection 1,
  // which the orientation checks build on.
  const struct {
    LONG given, stored;
  } types[] = {{0, 1}, {3, 1}, {-5, 1}, {2, 2}, {1, 1}};
  for (const auto& t : types) {
    LONG type = 0;
    CHECK(h.camera->SetProjectionType(t.given) == S_OK);
    CHECK(h.camera->GetProjectionType(&type) == S_OK && type == t.stored);
  }
  // Whole turns are taken off: 190 - 360 = -170 and -540 + 360 = -180. Both 180 and -180 can be
  // reported, as neither is folded into the other. The last row puts the roll back to 0 for the
  // later up directions.
  const struct {
    double given, reported;
  } rolls[] = {{190, -170}, {-540, -180}, {180, 180}, {0, 0}};
  for (const auto& r : rolls) {
    CHECK(h.camera->SetRollAngle(r.given) == S_OK);
    CHECK(h.Value(&ICamera3::GetRollAngle) == r.reported);
  }
}

void DriveOrientation(Host& h) {
  // Inclination of a camera without a distance: E_FAIL.
  double inclination = 0;
  CHECK(h.camera->GetInclination(&inclination) == E_FAIL);

  // The distance is the root of 100² + 100², about 141.42, and is current at once. Azimuth and
  // inclination still read 0 until UpdateUpDirection derives them.
  h.Place({0, -100, 100}, {0, 0, 0});
  CHECK_NEAR(h.Value(&ICamera3::GetViewingDistance), 141.42, 0.005);
  CHECK(h.Value(&ICamera3::GetAzimuth) == 0);
  CHECK(h.Value(&ICamera3::GetInclination) == 0);
  CHECK(h.camera->UpdateUpDirection() == S_OK);
  CHECK_NEAR(h.Value(&ICamera3::GetAzimuth), 180, 1e-9);
  CHECK_NEAR(h.Value(&ICamera3::GetInclination), 45, 1e-9);

  // Azimuth runs clockwise from +Y, seen from the target towards the observer: +X gives 90 and -X
  // gives 270. An observer straight above has no horizontal offset and gives 0.
  const struct {
    WKSPointZ observer;
    double azimuth;
  } offsets[] = {{{1, 0, 0}, 90}, {{-1, 0, 0}, 270}, {{0, 0, 5}, 0}};
  for (const auto& o : offsets) {
    h.Place(o.observer, {0, 0, 0});
    CHECK(h.camera->Recalculate() == S_OK);
    CHECK_NEAR(h.Value(&ICamera3::GetAzimuth), o.azimuth, 1e-9);
  }

  h.Place({0, -100, 100}, {0, 0, 0});
  CHECK(h.camera->UpdateUpDirection() == S_OK);
  // Inclination stops short of the vertical: 95 becomes 89.9 and -90 becomes -89.9.
  CHECK(h.camera->SetInclination(95) == S_OK);
  CHECK_NEAR(h.Value(&ICamera3::GetInclination), 89.9, 1e-9);
  CHECK(h.camera->SetInclination(-90) == S_OK);
  CHECK_NEAR(h.Value(&ICamera3::GetInclination), -89.9, 1e-9);

  h.Place({3, 4, 12}, {0, 0, 2});
  CHECK(h.camera->UpdateUpDirection() == S_OK);
  // The observer turns about the target at its own height. The horizontal offset (3, 4) has length
  // 5, so azimuth 90 puts it at (5, 0) with Z still 12.
  CHECK(h.camera->SetAzimuth(90) == S_OK);
  CHECK_POINT((WKSPointZ{5, 0, 12}), h.Get(&ICamera3::GetObserver), 1e-9);
  CHECK_NEAR(h.Value(&ICamera3::GetAzimuth), 90, 1e-9);
}

void DriveUpDirection(Host& h) {
  const double s = 1 / std::sqrt(2.0);
  // Looking straight down leaves no horizontal direction to derive an up vector from, and the
  // result is the zero vector.
  h.Place({0, 0, 10}, {0, 0, 0});
  CHECK(h.camera->UpdateUpDirection() == S_OK);
  CHECK_POINT((WKSPointZ{0, 0, 0}), h.Up(), 0);

  // The view runs along (0, 1, -1), so the upward perpendicular is (0, s, s) with s about 0.707. A
  // roll of 90 turns it to +X.
  h.Place({0, -1, 1}, {0, 0, 0});
  CHECK(h.camera->UpdateUpDirection() == S_OK);
  CHECK_POINT((WKSPointZ{0, s, s}), h.Up(), 1e-12);
  CHECK(h.camera->SetRollAngle(90) == S_OK);
  CHECK(h.camera->UpdateUpDirection() == S_OK);
  CHECK_POINT((WKSPointZ{1, 0, 0}), h.Up(), 1e-12);
  CHECK(h.camera->SetRollAngle(0) == S_OK);

  // An up direction of length 0 is recomputed when it is asked for.
  h.vector->PutComponents(0, 0, 0);
  CHECK(h.camera->SetUpDirection(h.vector.get()) == S_OK);
  CHECK_POINT((WKSPointZ{0, s, s}), h.Up(), 1e-12);
  VARIANT_BOOL defined = VARIANT_FALSE;
  CHECK(h.camera->IsDefined(&defined) == S_OK && defined == VARIANT_TRUE);

  ComPtr<ICameraInternal> internal = h.camera.query<ICameraInternal>();
  WKSPointZ observer{}, target{};
  CHECK(internal->GetObserverPoint(&observer) == S_OK && observer.X == 0 && observer.Y == -1 &&
        observer.Z == 1);
  CHECK(internal->GetTargetPoint(&target) == S_OK && target.X == 0 && target.Y == 0 &&
        target.Z == 0);
}

void DriveOrtho(Host& h) {
  CHECK(h.camera->SetProjectionType(2) == S_OK);
  // In projection 2 observer and target share X and Y with Z at 0, so setting either one moves the
  // other and drops the given Z.
  CHECK(h.camera->SetObserver(h.At(10, 20, 30)) == S_OK);
  CHECK_POINT((WKSPointZ{10, 20, 0}), h.Get(&ICamera3::GetTarget), 0);
  CHECK(h.camera->SetTarget(h.At(-1, 2, 3)) == S_OK);
  CHECK_POINT((WKSPointZ{-1, 2, 0}), h.Get(&ICamera3::GetObserver), 0);
  VARIANT_BOOL defined = VARIANT_TRUE;
  // The call succeeds here with VARIANT_FALSE, whereas the fresh camera in DriveDefaults answered
  // S_FALSE.
  CHECK(h.camera->IsDefined(&defined) == S_OK && defined == VARIANT_FALSE);
  CHECK(h.camera->SetProjectionType(1) == S_OK);
  // The observer placed by DriveUpDirection comes back, so the points set in projection 2 did not
  // overwrite it. This check depends on that function having run just before.
  CHECK_POINT((WKSPointZ{0, -1, 1}), h.Get(&ICamera3::GetObserver), 0);
}

// Returns 1 only when there is nothing left to drive; failed checks are left to the failures
// count. The inner block releases the camera, its geometry objects and the factory before the
// library is asked whether it can unload.
int Run(const Library& lib) {
  auto getClassObject = lib.Symbol<GetClassObjectFn>("DllGetClassObject");
  auto canUnloadNow = lib.Symbol<CanUnloadNowFn>("DllCanUnloadNow");
  CHECK(getClassObject && canUnloadNow);
  if (!getClassObject || !canUnloadNow) return 1;
  {
    Host h;
    ComPtr<IClassFactory> factory;
    CHECK(getClassObject(CLSID_Camera, IID_IClassFactory, factory.put_void()) == S_OK);
    if (!factory) return 1;
    CHECK(factory->CreateInstance(nullptr, IID_ICamera3, h.camera.put_void()) == S_OK);
    if (!h.camera) return 1;
    CHECK(h.camera->GetObserver(h.point.put()) == S_OK && h.point);
    CHECK(h.camera->GetUpDirection(h.vector.put()) == S_OK && h.vector);
    if (!h.point || !h.vector) return 1;
    CHECK(canUnloadNow() == S_FALSE);  // a camera is alive

    // The order matters: each step builds on the camera state left by the ones before it.
    DriveIdentity(h);
    DriveDefaults(h);
    DriveProjectionAndRoll(h);
    DriveOrientation(h);
    DriveUpDirection(h);
    DriveOrtho(h);
  }
  CHECK(canUnloadNow() == S_OK);
  return 0;
}

}  // namespace

int main() {
  // A scratch registry for the camera's settings, removed at exit.
  const test_support::ScratchRegistry registry("host-dlopen");
  CHECK(registry.ok());
  // Declared after the registry, so on every return the library is closed before the scratch
  // registry is removed.
  Library lib(STRATIX_LIBRARY_PATH);
  if (!lib) {
    std::fprintf(stderr, "cannot load %s: %s\n", STRATIX_LIBRARY_PATH, dlerror());
    return 1;
  }
  const int rc = Run(lib);
  // Closed by hand because the destructor would discard the result of dlclose; a failure here
  // still reaches the count tested next.
  CHECK(lib.Close() == 0);
  if (rc != 0 || failures != 0) {
    std::fprintf(stderr, "%d check(s) failed\n", failures);
    return 1;
  }
  std::printf("host_dlopen_test: all checks passed\n");
  return 0;
}
