// EnvelopeGeometry: an axis-aligned box (x/y bounds plus optional z bounds).
// A new envelope is empty (all bounds NaN); it stays empty while any x/y bound is NaN
// or a minimum exceeds its maximum. Width and height of an empty envelope are NaN, and
// Offset / Expand leave an empty envelope as it is.
//
// Stream form (IPersistStream): 16-bit version 1, then xmin, ymin, xmax, ymax, zmin,
// zmax as doubles.
#include "classes.h"
#include "clone_support.h"
#include "geometry_fields.h"

#include "obcore/obcore.h"

#include <limits>
#include <typeinfo>

namespace obcore {
namespace {

// Works on six doubles held in one Bounds value, which the accessors, copying, comparison and
// streaming share. Emptiness is not stored but worked out from the x/y bounds whenever it is
// needed, so bounds can be set one at a time and in any order, with the box counting as empty
// until they fit together. Changes to the bounds set dirty_; Load clears it, and Save does so on
// request. Another Envelope is copied as a whole value, a foreign one through its interface.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr SHORT kStreamVersion = 1;

struct Bounds {
  double xmin = kNaN, ymin = kNaN, xmax = kNaN, ymax = kNaN, zmin = kNaN, zmax = kNaN;

  bool Empty() const {
    // NaN needs its own tests because any comparison with NaN is false, so xmin > xmax alone would
    // miss it. Equal bounds are not empty: xmin = xmax = 5 is a box of width 0. The z bounds play
    // no part.
    return std::isnan(xmin) || std::isnan(ymin) || std::isnan(xmax) || std::isnan(ymax) ||
           xmin > xmax || ymin > ymax;
  }
  // Plain == would make two new envelopes differ, since their NaN bounds never compare equal.
  bool Same(const Bounds& o) const {
    return SameDouble(xmin, o.xmin) && SameDouble(ymin, o.ymin) && SameDouble(xmax, o.xmax) &&
           SameDouble(ymax, o.ymax) && SameDouble(zmin, o.zmin) && SameDouble(zmax, o.zmax);
  }
};

class Envelope final
    : public CloneSupport<Envelope,
                          ComObject<IGeoEnvelope, IClone, IPersistStream, IGeoZAware>> {
 public:
  // IGeoEnvelope. The framework's envelopes carry no spatial reference.
  HRESULT ClearReference(IUnknown*) override { return S_OK; }
  HRESULT IsEmpty(VARIANT_BOOL* empty) override {
    if (!empty) return E_POINTER;
    *empty = b_.Empty() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT SetEmpty() override {
    // Resets the z bounds as well; the z-awareness flag stays as it was.
    b_ = Bounds{};
    dirty_ = true;
    return S_OK;
  }
  HRESULT CopyTo(IGeoEnvelope* target) override;
  HRESULT GetCopy(IGeoEnvelope** copy) override {
    if (!copy) return E_POINTER;
    *copy = nullptr;
    ComPtr<IGeoEnvelope> made = MakeObject<Envelope, IGeoEnvelope>();
    if (!made) return E_OUTOFMEMORY;
    static_cast<Envelope*>(made.get())->CopyValueFrom(*this);
    *copy = made.detach();
    return S_OK;
  }
  HRESULT GetWidth(double* width) override {
    // The emptiness test comes first so that reversed bounds give no negative width: xmin 10 and
    // xmax 4 yield NaN, not -6.
    return GetField(b_.Empty() ? kNaN : b_.xmax - b_.xmin, width);
  }
  HRESULT GetHeight(double* height) override {
    return GetField(b_.Empty() ? kNaN : b_.ymax - b_.ymin, height);
  }
  HRESULT GetXMin(double* v) override { return GetField(b_.xmin, v); }
  HRESULT PutXMin(double v) override { return Put(b_.xmin, v); }
  HRESULT GetYMin(double* v) override { return GetField(b_.ymin, v); }
  HRESULT PutYMin(double v) override { return Put(b_.ymin, v); }
  HRESULT GetXMax(double* v) override { return GetField(b_.xmax, v); }
  HRESULT PutXMax(double v) override { return Put(b_.xmax, v); }
  HRESULT GetYMax(double* v) override { return GetField(b_.ymax, v); }
  HRESULT PutYMax(double v) override { return Put(b_.ymax, v); }
  HRESULT GetZMin(double* v) override { return GetField(b_.zmin, v); }
  HRESULT PutZMin(double v) override { return Put(b_.zmin, v); }
  HRESULT GetZMax(double* v) override { return GetField(b_.zmax, v); }
  HRESULT PutZMax(double v) override { return Put(b_.zmax, v); }
  // Moves the box in x and y only. An empty envelope returns early and is not marked dirty.
  HRESULT Offset(double dx, double dy) override {
    if (b_.Empty()) return S_OK;
    b_.xmin += dx;
    b_.xmax += dx;
    b_.ymin += dy;
    b_.ymax += dy;
    dirty_ = true;
    return S_OK;
  }
  HRESULT Expand(double dx, double dy, VARIANT_BOOL asRatio) override;
  // Stores the values unchecked, so reversed or NaN bounds simply make the envelope empty. The z
  // bounds keep their values.
  HRESULT PutCoords(double xmin, double ymin, double xmax, double ymax) override {
    b_.xmin = xmin;
    b_.ymin = ymin;
    b_.xmax = xmax;
    b_.ymax = ymax;
    dirty_ = true;
    return S_OK;
  }
  HRESULT QueryCoords(double* xmin, double* ymin, double* xmax, double* ymax) override {
    // All four pointers are checked before the first write, so a failing call leaves no partial
    // output.
    if (!xmin || !ymin || !xmax || !ymax) return E_POINTER;
    *xmin = b_.xmin;
    *ymin = b_.ymin;
    *xmax = b_.xmax;
    *ymax = b_.ymax;
    return S_OK;
  }

  // IPersist / IPersistStream
  HRESULT GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_EnvelopeGeometry;
    return S_OK;
  }
  // S_FALSE is a success code too, so callers must compare with S_OK instead of using SUCCEEDED.
  HRESULT IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override {
    if (!size) return E_POINTER;
    // 2 + 6 * 8 = 50 bytes, exactly what Save writes.
    size->QuadPart = sizeof(SHORT) + 6 * sizeof(double);
    return S_OK;
  }

  // IGeoZAware
  HRESULT GetZAware(VARIANT_BOOL* aware) override { return zAware_.Get(aware); }
  HRESULT SetZAware(VARIANT_BOOL aware) override { return zAware_.Set(aware); }

  // IClone support: the six bounds (z-awareness is copied, not compared).
  void CopyValueFrom(const Envelope& other) {
    b_ = other.b_;
    zAware_ = other.zAware_;
    // The receiver now differs from whatever it was last saved as, so it becomes dirty even when
    // the source is not.
    dirty_ = true;
  }
  bool SameValue(const Envelope& other) const { return b_.Same(other.b_); }

 private:
  HRESULT Put(double& field, double value) {
    field = value;
    dirty_ = true;
    return S_OK;
  }

  Bounds b_;
  ZAwareFlag zAware_;
  // A new envelope counts as unsaved until it is loaded, or saved with clearDirty.
  bool dirty_ = true;
};

HRESULT Envelope::CopyTo(IGeoEnvelope* target) {
  if (!target) return E_INVALIDARG;
  // The class is final and local to the framework: its type identity alone tells, without
  // the search of a dynamic_cast.
  if (typeid(*target) == typeid(Envelope)) {
    auto* own = static_cast<Envelope*>(target);
    // Copying onto itself would change nothing but still set dirty_.
    if (own != this) own->CopyValueFrom(*this);
    return S_OK;
  }
  // Another class's envelope: through its interface.
  HRESULT hr = target->PutCoords(b_.xmin, b_.ymin, b_.xmax, b_.ymax);
  // PutCoords carries only x and y, so z follows in separate calls. A failure here leaves the
  // target with the bounds already written.
  if (SUCCEEDED(hr)) hr = target->PutZMin(b_.zmin);
  if (SUCCEEDED(hr)) hr = target->PutZMax(b_.zmax);
  return hr;
}

HRESULT Envelope::Expand(double dx, double dy, VARIANT_BOOL asRatio) {
  if (asRatio != VARIANT_FALSE) {
    // A negative ratio would turn the box inside out.
    if (dx < 0 || dy < 0) return E_INVALIDARG;
    if (b_.Empty()) return S_OK;
    // Centre and half sizes are computed from the old bounds before any is overwritten. With x
    // from 0 to 10 and dx = 2, the centre is 5 and the half width 10, giving -5 to 15. A ratio of
    // 0 shrinks the box to its centre, which is not empty.
    double cx = (b_.xmin + b_.xmax) / 2, cy = (b_.ymin + b_.ymax) / 2;
    double hw = (b_.xmax - b_.xmin) / 2 * dx, hh = (b_.ymax - b_.ymin) / 2 * dy;
    b_.xmin = cx - hw;
    b_.xmax = cx + hw;
    b_.ymin = cy - hh;
    b_.ymax = cy + hh;
  } else {
    if (b_.Empty()) return S_OK;
    // Here dx is added on each side, so the width grows by 2 * dx: 0 to 10 with dx = 2 becomes -2
    // to 12. Negative amounts are accepted and may empty the box: dx = -6 gives 6 to 4.
    b_.xmin -= dx;
    b_.xmax += dx;
    b_.ymin -= dy;
    b_.ymax += dy;
  }
  dirty_ = true;
  return S_OK;
}

HRESULT Envelope::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  SHORT version = 0;
  HRESULT hr = ObStreamRead(stream, &version, sizeof version, nullptr);
  if (FAILED(hr)) return hr;
  if (version != kStreamVersion) return E_FAIL;
  // Read into a local array first, so a failed read leaves the current bounds untouched, though
  // the stream may have advanced.
  double values[6];
  hr = ObStreamRead(stream, values, sizeof values, nullptr);
  if (FAILED(hr)) return hr;
  // The order must match the array in Save. Z-awareness is not in the stream and keeps its present
  // value.
  b_ = Bounds{values[0], values[1], values[2], values[3], values[4], values[5]};
  dirty_ = false;
  return S_OK;
}

HRESULT Envelope::Save(IStream* stream, BOOL clearDirty) {
  if (!stream) return E_POINTER;
  const double values[6] = {b_.xmin, b_.ymin, b_.xmax, b_.ymax, b_.zmin, b_.zmax};
  HRESULT hr = ObStreamWrite(stream, &kStreamVersion, sizeof kStreamVersion, nullptr);
  if (SUCCEEDED(hr)) hr = ObStreamWrite(stream, values, sizeof values, nullptr);
  // The flag is cleared only after both writes succeed, so a failed save still reports unsaved
  // changes.
  if (SUCCEEDED(hr) && clearDirty) dirty_ = false;
  return hr;
}

}  // namespace

HRESULT CreateEnvelope(REFIID iid, void** out) { return CreateObject<Envelope>(iid, out); }

}  // namespace obcore
