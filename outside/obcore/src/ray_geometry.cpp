// RayGeometry: an origin and a direction, both held as copies of what was set. A new
// ray has an empty origin and a zero direction; the getters hand out new objects.
#include "classes.h"
#include "com_object.h"

#include <limits>

namespace obcore {
namespace {

class Ray final : public ComObject<IGeoRay> {
 public:
  Ray() { origin_.SetEmpty(); }

  HRESULT SetOrigin(IGeoPoint* origin) override {
    if (!origin) return E_INVALIDARG;
    WKSPointZ value;
    HRESULT hr = ReadPoint(origin, &value);
    if (SUCCEEDED(hr)) origin_ = value;
    return hr;
  }
  HRESULT SetVector(IGeoVector3D* direction) override {
    if (!direction) return E_INVALIDARG;
    WKSPointZ value;
    HRESULT hr = direction->QueryComponents(&value.X, &value.Y, &value.Z);
    if (SUCCEEDED(hr)) direction_ = value;
    return hr;
  }
  HRESULT GetOrigin(IGeoPoint** origin) override {
    if (!origin) return E_POINTER;
    *origin = NewPoint(origin_).detach();
    return *origin ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT GetVector(IGeoVector3D** direction) override {
    if (!direction) return E_POINTER;
    *direction = NewVector(direction_).detach();
    return *direction ? S_OK : E_OUTOFMEMORY;
  }

 private:
  WKSPointZ origin_;
  WKSPointZ direction_;
};

}  // namespace

HRESULT CreateRay(REFIID iid, void** out) { return CreateObject<Ray>(iid, out); }

}  // namespace obcore
