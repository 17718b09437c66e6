// The bookmark's stream, version 1: the version (16 bits), the name (the framework's
// string record), the projection type (32 bits), then for an ortho view its six extent
// values, for any other its target x, y, z, azimuth, inclination, roll, distance and
// view angle (doubles, little-endian). Values in stored form. The other projection's
// values, the time stamp and the active flags are not stored.
#include "bookmarks/bookmark.h"

#include <array>

namespace stratix {

namespace {

constexpr SHORT kStreamVersion = 1;
// The stream version for each document version; every one of them takes version 1.
constexpr SHORT kSaveVersions[] = {1, 1, 1, 1};

// The doubles of the stored projection, in stream order.
std::array<double*, 8> PerspectiveFields(bookmark::View& v) {
  return {&v.target.X, &v.target.Y, &v.target.Z, &v.azimuth,
          &v.inclination, &v.roll, &v.distance, &v.viewAngle};
}
std::array<double*, 6> OrthoFields(bookmark::View& v) {
  BoundingBox& e = v.ortho;
  return {&e.xmin, &e.ymin, &e.zmin, &e.xmax, &e.ymax, &e.zmax};
}

template <std::size_t N>
HRESULT WriteDoubles(IStream* stream, const std::array<double*, N>& fields) {
  for (double* field : fields) {
    const HRESULT hr = ObStreamWrite(stream, field, sizeof(double), nullptr);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

template <std::size_t N>
HRESULT ReadDoubles(IStream* stream, const std::array<double*, N>& fields) {
  for (double* field : fields) {
    const HRESULT hr = ObStreamRead(stream, field, sizeof(double), nullptr);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

}  // namespace

HRESULT Bookmark3D::IsDirty() { return S_OK; }

HRESULT Bookmark3D::Save(IStream* stream, BOOL /*clearDirty*/) {
  if (!stream) return E_POINTER;
  return GuardCall([&]() -> HRESULT {
    const SHORT version = ObStreamGetSaveVersion(ObStreamGetDocumentVersion(stream),
                                                 std::size(kSaveVersions), kSaveVersions);
    if (version == -1) return S_OK;  // a document version without a bookmark format

    HRESULT hr = ObStreamWrite(stream, &version, sizeof version, nullptr);
    if (SUCCEEDED(hr)) hr = State().Name().Write(stream);
    if (SUCCEEDED(hr))
      hr = ObStreamWrite(stream, &view_.projectionType, sizeof view_.projectionType, nullptr);
    if (FAILED(hr)) return hr;
    return view_.IsOrtho() ? WriteDoubles(stream, OrthoFields(view_))
                           : WriteDoubles(stream, PerspectiveFields(view_));
  });
}

// The whole record is read into a copy of the view first: a failed load leaves the
// bookmark as it was.
HRESULT Bookmark3D::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  return GuardCall([&]() -> HRESULT {
    SHORT version = 0;
    HRESULT hr = ObStreamRead(stream, &version, sizeof version, nullptr);
    if (FAILED(hr)) return hr;
    if (version != kStreamVersion) return E_FAIL;

    // The string record checks its length against the stream before it allocates.
    String name;
    hr = name.Read(stream);
    if (FAILED(hr)) return hr;
    bookmark::View view = view_;
    hr = ObStreamRead(stream, &view.projectionType, sizeof view.projectionType, nullptr);
    if (FAILED(hr)) return hr;
    hr = view.IsOrtho() ? ReadDoubles(stream, OrthoFields(view))
                        : ReadDoubles(stream, PerspectiveFields(view));
    if (FAILED(hr)) return hr;

    BString text;
    text = name;
    if (!text.get()) return E_OUTOFMEMORY;  // a null BSTR would set the empty name
    hr = State().SetName(text.get());
    if (FAILED(hr)) return hr;
    view_ = view;
    return S_OK;
  });
}

HRESULT Bookmark3D::GetSizeMax(ULARGE_INTEGER*) { return S_OK; }

HRESULT Bookmark3D::SupportsDocumentVersion(LONG, VARIANT_BOOL* supported) {
  if (!supported) return E_POINTER;
  *supported = VARIANT_TRUE;
  return S_OK;
}

HRESULT Bookmark3D::GetObjectForDocumentVersion(LONG, IUnknown** standIn) {
  if (!standIn) return E_POINTER;
  return S_OK;
}

}  // namespace stratix
