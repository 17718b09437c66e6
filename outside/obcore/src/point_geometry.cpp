// PointGeometry: x, y, z and a z-awareness flag. A new point is empty (all NaN) and
// not z-aware. The point counts as empty while x or y is NaN: z may stay NaN on a
// point that has only plan coordinates.
#include "classes.h"
#include "clone_support.h"
#include "geometry_fields.h"

#include <limits>

namespace obcore {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class Point final
    : public CloneSupport<Point, ComObject<IGeoPoint, IGeoZAware, IClone>> {
 public:
  // IGeoPoint
  HRESULT QueryCoords(double* x, double* y) override {
    if (!x || !y) return E_POINTER;
    *x = x_;
    *y = y_;
    return S_OK;
  }
  HRESULT PutCoords(double x, double y) override {
    x_ = x;
    y_ = y;
    return S_OK;
  }
  HRESULT GetX(double* x) override { return GetField(x_, x); }
  HRESULT PutX(double x) override { return Put(x_, x); }
  HRESULT GetY(double* y) override { return GetField(y_, y); }
  HRESULT PutY(double y) override { return Put(y_, y); }
  HRESULT GetZ(double* z) override { return GetField(z_, z); }
  HRESULT PutZ(double z) override { return Put(z_, z); }
  HRESULT IsEmpty(VARIANT_BOOL* empty) override {
    if (!empty) return E_POINTER;
    *empty = std::isnan(x_) || std::isnan(y_) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT SetEmpty() override {
    x_ = y_ = z_ = kNaN;
    return S_OK;
  }
  // IGeoZAware
  HRESULT GetZAware(VARIANT_BOOL* aware) override { return zAware_.Get(aware); }
  HRESULT SetZAware(VARIANT_BOOL aware) override { return zAware_.Set(aware); }

  // IClone support. Equality compares the coordinates (empty ones equal each other);
  // z-awareness is a property of use, not of the value, and is copied but not compared.
  void CopyValueFrom(const Point& other) {
    x_ = other.x_;
    y_ = other.y_;
    z_ = other.z_;
    zAware_ = other.zAware_;
  }
  bool SameValue(const Point& other) const {
    return SameDouble(x_, other.x_) && SameDouble(y_, other.y_) && SameDouble(z_, other.z_);
  }

 private:
  static HRESULT Put(double& field, double value) {
    field = value;
    return S_OK;
  }

  double x_ = kNaN, y_ = kNaN, z_ = kNaN;
  ZAwareFlag zAware_;
};

}  // namespace

HRESULT CreatePoint(REFIID iid, void** out) { return CreateObject<Point>(iid, out); }

HRESULT ReadPoint(IGeoPoint* point, WKSPointZ* value) {
  if (!point) return E_INVALIDARG;
  HRESULT hr = point->QueryCoords(&value->X, &value->Y);
  if (SUCCEEDED(hr)) hr = point->GetZ(&value->Z);
  return hr;
}

ComPtr<IGeoPoint> NewPoint(const WKSPointZ& value) {
  ComPtr<IGeoPoint> point = MakeObject<Point, IGeoPoint>();
  if (point) {
    point->PutCoords(value.X, value.Y);
    point->PutZ(value.Z);
  }
  return point;
}

}  // namespace obcore
