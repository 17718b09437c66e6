// PolylineGeometry: an ordered collection of points, held as copies of their
// coordinates. GetPoint hands out a new point object each time.
#include "classes.h"
#include "clone_support.h"

#include <vector>

namespace obcore {
namespace {

class Polyline final
    : public CloneSupport<Polyline, ComObject<IGeoPointCollection, IClone>> {
 public:
  HRESULT GetPointCount(LONG* count) override {
    if (!count) return E_POINTER;
    *count = LONG(points_.size());
    return S_OK;
  }
  // Only coordinates are stored, so the point handed out is not z-aware even if the one that was
  // added was. Changing it does not alter the polyline; that takes UpdatePoint.
  HRESULT GetPoint(LONG index, IGeoPoint** point) override {
    if (!point) return E_POINTER;
    *point = nullptr;
    if (!Valid(index)) return E_INVALIDARG;
    *point = NewPoint(points_[std::size_t(index)]).detach();
    // NewPoint gives an empty pointer when the object cannot be made, which shows up here as null.
    return *point ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT UpdatePoint(LONG index, IGeoPoint* point) override {
    if (!Valid(index) || !point) return E_INVALIDARG;
    // Read into a local first: ReadPoint may fill x and y and then fail on z, and the stored point
    // must not end up half updated.
    WKSPointZ value;
    HRESULT hr = ReadPoint(point, &value);
    if (SUCCEEDED(hr)) points_[std::size_t(index)] = value;
    return hr;
  }
  HRESULT AddPoint(IGeoPoint* point) override {
    if (!point) return E_INVALIDARG;
    // Keeps the count within LONG, as GetPointCount and the index parameters need.
    if (points_.size() >= std::size_t(INT32_MAX)) return E_OUTOFMEMORY;
    WKSPointZ value;
    HRESULT hr = ReadPoint(point, &value);
    if (FAILED(hr)) return hr;
    try {
      points_.push_back(value);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }

  void CopyValueFrom(const Polyline& other) { points_ = other.points_; }
  // Order counts: A, B differs from B, A. Two polylines without points are equal.
  bool SameValue(const Polyline& other) const {
    if (points_.size() != other.points_.size()) return false;
    // The sizes match by now, so i is valid in both vectors.
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const WKSPointZ &a = points_[i], &b = other.points_[i];
      if (!SameDouble(a.X, b.X) || !SameDouble(a.Y, b.Y) || !SameDouble(a.Z, b.Z)) return false;
    }
    return true;
  }

 private:
  bool Valid(LONG index) const { return index >= 0 && std::size_t(index) < points_.size(); }

  std::vector<WKSPointZ> points_;
};

}  // namespace

HRESULT CreatePolyline(REFIID iid, void** out) { return CreateObject<Polyline>(iid, out); }

}  // namespace obcore
