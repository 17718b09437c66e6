// Loads the library as a host does, creates a Camera through its class factory, frames a
// scene box and prints the resulting view. The library is opened by its SONAME, found
// where the loader finds the framework; STRATIX_LIBRARY names another file instead.
#include "obcore/obcore.h"
#include "stratix/interfaces/camera.h"
#include "stratix/interfaces/classes.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);
using CanUnloadNowFn = HRESULT (*)();

// Owns the dlopen handle of the library.
class Library {
 public:
  // RTLD_NOW resolves every undefined symbol at load, so a missing dependency fails here and not
  // at some later call; RTLD_LOCAL keeps the library's symbols out of the global scope, leaving
  // dlsym on this handle as the way in.
  explicit Library(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
  ~Library() {
    if (handle_) dlclose(handle_);
  }
  // A copy would close the same handle a second time.
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  explicit operator bool() const { return handle_ != nullptr; }
  // Gives null for a name the library does not export, so callers test the result. F must match
  // the exported signature, because the cast checks nothing.
  template <class F>
  F symbol(const char* name) const {
    return reinterpret_cast<F>(dlsym(handle_, name));
  }

 private:
  void* handle_;
};

void print_point(const char* label, IGeoPoint* p) {
  double x = 0, y = 0, z = 0;
  p->QueryCoords(&x, &y);
  p->GetZ(&z);
  std::printf("%-12s (%.3f, %.3f, %.3f)\n", label, x, y, z);
}

// Keeps its COM pointers local, so their references are released on return, before main asks
// DllCanUnloadNow and before the library holding their code is closed. A failed check prints its
// reason and yields 1 through the comma operator.
int run(const Library& lib) {
  auto getClassObject = lib.symbol<GetClassObjectFn>("DllGetClassObject");
  if (!getClassObject) return std::fprintf(stderr, "no DllGetClassObject\n"), 1;

  ComPtr<IClassFactory> factory;
  if (FAILED(getClassObject(CLSID_Camera, IID_IClassFactory, factory.put_void())))
    return std::fprintf(stderr, "no Camera class\n"), 1;
  ComPtr<ICamera3> camera;
  if (FAILED(factory->CreateInstance(nullptr, IID_ICamera3, camera.put_void())))
    return std::fprintf(stderr, "Camera creation failed\n"), 1;

  // A scene box 100 x 100 wide, 20 high.
  ComPtr<IGeoEnvelope> box = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  if (!box) return std::fprintf(stderr, "no envelope class\n"), 1;
  box->PutCoords(0, 0, 100, 100);
  box->PutZMin(0);
  box->PutZMax(20);
  // The viewport goes first, so the camera already has its 4:3 shape when it frames the box.
  camera->SetViewport(0, 0, 800, 600);
  camera->ZoomToExtent(box.get());

  ComPtr<IGeoPoint> observer, target;
  camera->GetObserver(observer.put());
  camera->GetTarget(target.put());
  double azimuth = 0, inclination = 0, distance = 0, fov = 0;
  camera->GetAzimuth(&azimuth);
  camera->GetInclination(&inclination);
  camera->GetViewingDistance(&distance);
  camera->GetViewFieldAngle(&fov);
  ComPtr<IGeoVector3D> up;
  camera->GetUpDirection(up.put());
  double ux = 0, uy = 0, uz = 0;
  if (up) up->QueryComponents(&ux, &uy, &uz);

  std::printf("Camera framing the box [0,100] x [0,100] x [0,20] in an 800 x 600 viewport\n");
  if (observer) print_point("observer", observer.get());
  if (target) print_point("target", target.get());
  std::printf("%-12s (%.3f, %.3f, %.3f)\n", "up", ux, uy, uz);
  std::printf("%-12s %.3f deg\n%-12s %.3f deg\n%-12s %.3f\n%-12s %.3f deg\n", "azimuth", azimuth,
              "inclination", inclination, "distance", distance, "field", fov);
  return 0;
}

}  // namespace

int main() {
  const char* path = std::getenv("STRATIX_LIBRARY");
  // A variable set to an empty string counts as unset.
  Library lib(path && *path ? path : STRATIX_LIBRARY_NAME);
  if (!lib) return std::fprintf(stderr, "cannot load the library: %s\n", dlerror()), 1;
  int rc = run(lib);
  auto canUnload = lib.symbol<CanUnloadNowFn>("DllCanUnloadNow");
  // Asked only after a successful run, when run has released its objects; if the export is absent
  // the line is skipped and the exit code stays 0.
  if (rc == 0 && canUnload)
    std::printf("DllCanUnloadNow: %s\n", canUnload() == S_OK ? "S_OK" : "S_FALSE");
  return rc;
}
