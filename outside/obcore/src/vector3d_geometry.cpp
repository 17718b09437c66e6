// Vector3DGeometry: a 3D vector, zero when new. Angles follow vector_angles.h; setting
// one angle keeps the other and the magnitude. Normalize leaves a zero (or non-finite)
// vector unchanged and answers S_FALSE.
#include "classes.h"
#include "clone_support.h"
#include "vector_angles.h"

namespace obcore {
namespace {

class Vector3D final : public CloneSupport<Vector3D, ComObject<IGeoVector3D, IClone>> {
 public:
  HRESULT GetMagnitude(double* magnitude) override {
    if (!magnitude) return E_POINTER;
    *magnitude = v_.Norm();
    return S_OK;
  }
  HRESULT Normalize() override {
    double length = v_.Norm();
    // Written as a negation so that a NaN length, which fails every comparison, is caught as well;
    // isfinite then stops infinity.
    if (!(length > 0) || !std::isfinite(length)) return S_FALSE;
    v_ = (1 / length) * v_;
    return S_OK;
  }
  HRESULT GetInclination(double* radians) override {
    if (!radians) return E_POINTER;
    *radians = Inclination(v_);
    return S_OK;
  }
  // Rebuilds the vector from its old length and azimuth, which are read before the assignment. (0,
  // 3, 4) set to inclination 0 becomes (0, 5, 0). A vertical (0, 0, 5) has azimuth 0, so it tilts
  // towards +y. A zero vector has no length to turn and stays zero.
  HRESULT PutInclination(double radians) override {
    v_ = FromAngles(v_.Norm(), Azimuth(v_), radians);
    return S_OK;
  }
  HRESULT GetAzimuth(double* radians) override {
    if (!radians) return E_POINTER;
    *radians = Azimuth(v_);
    return S_OK;
  }
  HRESULT PutAzimuth(double radians) override {
    v_ = FromAngles(v_.Norm(), radians, Inclination(v_));
    return S_OK;
  }
  HRESULT QueryComponents(double* x, double* y, double* z) override {
    if (!x || !y || !z) return E_POINTER;
    *x = v_.X;
    *y = v_.Y;
    *z = v_.Z;
    return S_OK;
  }
  HRESULT PutComponents(double x, double y, double z) override {
    v_ = {x, y, z};
    return S_OK;
  }
  // The vector leads from the second point to the first: to (5, 1, 0) and from (2, 1, 0) give (3,
  // 0, 0). Both points are read into locals, so a failure leaves the old components in place.
  HRESULT ConstructDifference(IGeoPoint* to, IGeoPoint* from) override {
    if (!to || !from) return E_INVALIDARG;
    WKSPointZ a, b;
    HRESULT hr = ReadPoint(to, &a);
    if (SUCCEEDED(hr)) hr = ReadPoint(from, &b);
    if (FAILED(hr)) return hr;
    v_ = a - b;
    return S_OK;
  }

  void CopyValueFrom(const Vector3D& other) { v_ = other.v_; }
  bool SameValue(const Vector3D& other) const {
    return SameDouble(v_.X, other.v_.X) && SameDouble(v_.Y, other.v_.Y) &&
           SameDouble(v_.Z, other.v_.Z);
  }

  void Set(const WKSPointZ& components) { v_ = components; }

 private:
  WKSPointZ v_;
};

}  // namespace

HRESULT CreateVector3D(REFIID iid, void** out) { return CreateObject<Vector3D>(iid, out); }

// Gives a null pointer when the object cannot be made, so callers must check. The result of
// PutComponents needs no check, as it accepts any values and returns S_OK.
ComPtr<IGeoVector3D> NewVector(const WKSPointZ& components) {
  ComPtr<IGeoVector3D> vector = MakeObject<Vector3D, IGeoVector3D>();
  if (vector) vector->PutComponents(components.X, components.Y, components.Z);
  return vector;
}

}  // namespace obcore
