// Persistence of the camera (stream versions 1 to 3 load, version 3 is written) and its
// document-version answers.
//
// Stream layout, little-endian:
//   version (16) | red, green, blue (3 x float) | projection type (32) |
//   keep-near-plane flag (16) | roll, view field angle (2 x double) |
//   base ortho extent (object record) | observer x, y, z | target x, y, z (doubles) |
//   v2: ortho zoom, pan x, pan y (doubles) |
//   v3: eye separation, stereo parallax (doubles) | eye order, stereo eye, stereo mode,
//       stereo format (4 x 32)
#include "camera/camera.h"

#include "camera/camera_math.h"
#include "obcore/obcore.h"

#include <cstdint>

namespace stratix {

namespace {

constexpr SHORT kFirstStreamVersion = 1;
constexpr SHORT kLastStreamVersion = 3;
// The version written for each document version 1 to 4.
constexpr SHORT kSaveVersions[] = {3, 3, 3, 3};
constexpr LONG kSaveVersionCount = sizeof kSaveVersions / sizeof kSaveVersions[0];

// Bytes before the envelope record, the record's header, and the bytes after it.
constexpr uint64_t kHeadBytes = 36;
constexpr uint64_t kRecordHeaderBytes = 20;
constexpr uint64_t kTailBytes = 104;

// Writes values one after another and keeps the first failure; later writes are skipped.
class Writer {
 public:
  explicit Writer(IStream* stream) : stream_(stream) {}
  template <class T>
  void PutValue(const T& value) {
    Put(&value, sizeof value);
  }
  template <class T, std::size_t N>
  void PutArray(const T (&values)[N]) {
    Put(values, sizeof values);
  }
  // The object record of an envelope (or the record for none); the envelope drops its
  // spatial reference first.
  void Record(IGeoEnvelope* envelope, BOOL clearDirty) {
    if (FAILED(hr_)) return;
    if (envelope) envelope->ClearReference(nullptr);
    hr_ = SaveObject(envelope, stream_, clearDirty);
  }
  HRESULT Result() const { return hr_; }

 private:
  template <class T>
  void Put(const T* values, ULONG bytes) {
    if (SUCCEEDED(hr_)) hr_ = ObStreamWrite(stream_, values, bytes, nullptr);
  }
  IStream* stream_;
  HRESULT hr_ = S_OK;
};

template <class T, std::size_t N>
HRESULT ReadArray(IStream* stream, T (&values)[N]) {
  return ObStreamRead(stream, values, sizeof values, nullptr);
}

template <class T>
HRESULT ReadValue(IStream* stream, T* value) {
  return ObStreamRead(stream, value, sizeof *value, nullptr);
}

}  // namespace

HRESULT Camera::IsDirty() { return S_OK; }

HRESULT Camera::Save(IStream* stream, BOOL clearDirty) {
  if (!stream) return Refuse(E_POINTER, kCameraPersistence, "Save", "stream is null");
  const SHORT version = ObStreamGetSaveVersion(ObStreamGetDocumentVersion(stream),
                                               kSaveVersionCount, kSaveVersions);
  if (version == -1) return S_OK;  // a document version without camera data
  if (projectionType_ != CameraProjectionPerspective && projectionType_ != CameraProjectionOrtho)
    projectionType_ = CameraProjectionPerspective;
  const float colour[] = {red_, green_, blue_};
  const double angles[] = {rollAngle_, viewFieldAngle_};
  const double points[] = {observer_.X, observer_.Y, observer_.Z,
                           target_.X,   target_.Y,   target_.Z};
  const double ortho[] = {orthoZoom_, orthoPanX_, orthoPanY_};
  const double stereo[] = {eyeSeparation_, stereoParallax_};
  const LONG stereoSettings[] = {eyeOrder_, stereoEye_, stereoMode_, stereoFormat_};

  Writer w(stream);
  w.PutValue(version);
  w.PutArray(colour);
  w.PutValue(projectionType_);
  w.PutValue(keepNearPlane_);
  w.PutArray(angles);
  w.Record(baseOrthoExtent_.get(), clearDirty);
  w.PutArray(points);
  w.PutArray(ortho);
  w.PutArray(stereo);
  w.PutArray(stereoSettings);
  return w.Result();
}

// The whole stream is read before the camera takes any of it: a read's failure ends
// loading with that failure and leaves the camera as it was. Fields of later versions keep
// their current values.
HRESULT Camera::Load(IStream* stream) {
  if (!stream) return Refuse(E_POINTER, kCameraPersistence, "Load", "stream is null");
  SHORT version = 0;
  HRESULT hr = ReadValue(stream, &version);
  if (FAILED(hr)) return hr;
  if (version < kFirstStreamVersion || version > kLastStreamVersion) return E_FAIL;

  float colour[3] = {};
  if (FAILED(hr = ReadArray(stream, colour))) return hr;
  LONG type = 0;
  if (FAILED(hr = ReadValue(stream, &type))) return hr;
  // The stored keep-near-plane flag is read past: a loaded camera never keeps it.
  SHORT keep = 0;
  if (FAILED(hr = ReadValue(stream, &keep))) return hr;
  double angles[2] = {};  // roll, view field angle
  if (FAILED(hr = ReadArray(stream, angles))) return hr;
  ComPtr<IGeoEnvelope> baseExtent;
  hr = LoadObject(baseExtent.put_void(), IID_IGeoEnvelope, stream, nullptr);
  if (FAILED(hr)) return hr;
  double points[6] = {};
  if (FAILED(hr = ReadArray(stream, points))) return hr;
  double ortho[3] = {orthoZoom_, orthoPanX_, orthoPanY_};
  if (version >= 2 && FAILED(hr = ReadArray(stream, ortho))) return hr;
  double stereo[2] = {eyeSeparation_, stereoParallax_};
  LONG settings[4] = {eyeOrder_, stereoEye_, stereoMode_, stereoFormat_};
  if (version >= 3) {
    if (FAILED(hr = ReadArray(stream, stereo))) return hr;
    if (FAILED(hr = ReadArray(stream, settings))) return hr;
  }

  red_ = colour[0];
  green_ = colour[1];
  blue_ = colour[2];
  projectionType_ = type == CameraProjectionOrtho ? CameraProjectionOrtho
                                                  : CameraProjectionPerspective;
  keepNearPlane_ = VARIANT_FALSE;
  rollAngle_ = angles[0];
  viewFieldAngle_ = angles[1];
  baseOrthoExtent_ = std::move(baseExtent);
  observer_ = {points[0], points[1], points[2]};
  target_ = {points[3], points[4], points[5]};
  viewingDistance_ = camera_math::Length(target_ - observer_);
  if (version >= 2) {
    orthoZoom_ = ortho[0];
    orthoPanX_ = ortho[1];
    orthoPanY_ = ortho[2];
    RebuildWorkingExtent();
  }
  eyeSeparation_ = stereo[0];
  stereoParallax_ = stereo[1];
  eyeOrder_ = settings[0];
  stereoEye_ = settings[1];
  stereoMode_ = settings[2];
  stereoFormat_ = settings[3];

  refreshBaseExtent_ = true;
  if (baseOrthoExtent_) {
    orthoExtentValid_ = VARIANT_TRUE;
    orthoScale_ = UpdateOrthoScale();
  } else {
    orthoExtentValid_ = VARIANT_FALSE;
  }
  Self()->SetViewFieldAngle(viewFieldAngle_);
  Self()->Recalculate();
  return S_OK;
}

// The size of a version-3 camera: the fixed fields and the base extent's record.
HRESULT Camera::GetSizeMax(ULARGE_INTEGER* size) {
  if (!size) return E_POINTER;
  uint64_t bytes = kHeadBytes + kRecordHeaderBytes + kTailBytes;
  if (baseOrthoExtent_) {
    ComPtr<IPersistStream> persist = baseOrthoExtent_.query<IPersistStream>();
    if (!persist) return E_NOINTERFACE;
    ULARGE_INTEGER extent{};
    const HRESULT hr = persist->GetSizeMax(&extent);
    if (FAILED(hr)) return hr;
    bytes += extent.QuadPart;
  }
  size->QuadPart = bytes;
  return S_OK;
}

HRESULT Camera::SupportsDocumentVersion(LONG /*documentVersion*/, VARIANT_BOOL* supported) {
  if (!supported) return E_POINTER;
  *supported = VARIANT_TRUE;
  return S_OK;
}

HRESULT Camera::GetObjectForDocumentVersion(LONG /*documentVersion*/, IUnknown** standIn) {
  if (!standIn) return E_POINTER;
  *standIn = nullptr;
  return S_OK;
}

}  // namespace stratix
