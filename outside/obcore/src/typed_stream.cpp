// Typed stream access: raw little-endian values, exact byte counts, and the document
// version a stream is written for.
#include "stream_util.h"

#include "obcore/obcore.h"

#include <bit>
#include <cstring>
#include <vector>

namespace {

// Decided at compile time, so a little-endian host passes the caller's buffer straight through
// without a copy.
template <class T>
constexpr bool kNeedsSwap = std::endian::native != std::endian::little && sizeof(T) > 1;

// Reverses each element's bytes in place, working inwards from both ends: for a 4-byte value, 0
// with 3, then 1 with 2.
template <class T>
void SwapEach(uint8_t* bytes, ULONG count) {
  for (ULONG i = 0; i < count; ++i) {
    uint8_t* element = bytes + i * sizeof(T);
    for (std::size_t a = 0, b = sizeof(T) - 1; a < b; ++a, --b) std::swap(element[a], element[b]);
  }
}

// The size is in bytes, not elements: three LONGs are 12, while 10 is refused with E_INVALIDARG
// before the stream is touched. moved is zeroed first so that these early returns report nothing
// written.
template <class T>
HRESULT WriteValues(IStream* stream, const T* value, ULONG bytes, ULONG* moved) {
  if (moved) *moved = 0;
  if (!stream || !value) return E_POINTER;
  if (bytes % sizeof(T) != 0) return E_INVALIDARG;
  if constexpr (kNeedsSwap<T>) {
    try {
      // The caller's values are const, so the swap needs its own copy.
      std::vector<uint8_t> copy(bytes);
      std::memcpy(copy.data(), value, bytes);
      SwapEach<T>(copy.data(), bytes / sizeof(T));
      return obcore::WriteExact(stream, copy.data(), bytes, moved);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  } else {
    return obcore::WriteExact(stream, value, bytes, moved);
  }
}

template <class T>
HRESULT ReadValues(IStream* stream, T* value, ULONG bytes, ULONG* moved) {
  if (moved) *moved = 0;
  if (!stream || !value) return E_POINTER;
  if (bytes % sizeof(T) != 0) return E_INVALIDARG;
  HRESULT hr = obcore::ReadExact(stream, value, bytes, moved);
  // A failed read skips the swap, so whatever did arrive stays in little-endian order.
  if constexpr (kNeedsSwap<T>)
    if (SUCCEEDED(hr)) SwapEach<T>(reinterpret_cast<uint8_t*>(value), bytes / sizeof(T));
  return hr;
}

}  // namespace

HRESULT ObStreamWrite(IStream* stream, const SHORT* value, ULONG bytes, ULONG* moved) {
  return WriteValues(stream, value, bytes, moved);
}
HRESULT ObStreamWrite(IStream* stream, const LONG* value, ULONG bytes, ULONG* moved) {
  return WriteValues(stream, value, bytes, moved);
}
HRESULT ObStreamWrite(IStream* stream, const float* value, ULONG bytes, ULONG* moved) {
  return WriteValues(stream, value, bytes, moved);
}
HRESULT ObStreamWrite(IStream* stream, const double* value, ULONG bytes, ULONG* moved) {
  return WriteValues(stream, value, bytes, moved);
}
HRESULT ObStreamRead(IStream* stream, SHORT* value, ULONG bytes, ULONG* moved) {
  return ReadValues(stream, value, bytes, moved);
}
HRESULT ObStreamRead(IStream* stream, LONG* value, ULONG bytes, ULONG* moved) {
  return ReadValues(stream, value, bytes, moved);
}
HRESULT ObStreamRead(IStream* stream, float* value, ULONG bytes, ULONG* moved) {
  return ReadValues(stream, value, bytes, moved);
}
HRESULT ObStreamRead(IStream* stream, double* value, ULONG bytes, ULONG* moved) {
  return ReadValues(stream, value, bytes, moved);
}

// Bytes from the current position to the end. -1 means the position or size could not be had; 0
// also covers a position past the end.
int64_t ObStreamRemaining(IStream* stream) {
  if (!stream) return -1;
  uint64_t position = 0;
  if (!obcore::StreamPosition(stream, &position)) return -1;
  STATSTG stat{};
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return -1;
  // STATFLAG_NONAME asks for no name, but one returned anyway is the caller's to free.
  if (stat.pwcsName) CoTaskMemFree(stat.pwcsName);
  uint64_t size = stat.cbSize.QuadPart;
  if (size <= position) return 0;
  uint64_t left = size - position;
  // Capped, because a larger count would turn negative in the cast and look like a failure.
  return left > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(left);
}

LONG ObStreamGetDocumentVersion(IStream* stream) {
  ComPtr<IObjectStreamVersion> version = com_query<IObjectStreamVersion>(stream);
  LONG value = zephraLumeoVersionCurrent;
  // value is used only on success; a failing GetVersion may have changed it, so the constant is
  // returned afresh below.
  if (version && SUCCEEDED(version->GetVersion(&value))) return value;
  return zephraLumeoVersionCurrent;
}

// Document versions count from 1: with a count of 5, version 3 reads table[2], while 0 and 6 give
// -1.
SHORT ObStreamGetSaveVersion(LONG documentVersion, LONG count, const SHORT* table) {
  if (!table || documentVersion < 1 || documentVersion > count) return -1;
  return table[documentVersion - 1];
}
