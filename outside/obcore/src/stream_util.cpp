/*
 * Turns stream calls that may move fewer bytes than asked into transfers that are complete or
 * fail, and wraps seeking in unsigned 64-bit positions.
 */
#include "stream_util.h"

namespace obcore {

HRESULT ReadExact(IStream* stream, void* buffer, ULONG bytes, ULONG* moved) {
  ULONG total = 0;
  HRESULT hr = S_OK;
  auto* bytesOut = static_cast<uint8_t*>(buffer);
  while (total < bytes) {
    ULONG read = 0;
    hr = stream->Read(bytesOut + total, bytes - total, &read);
    if (FAILED(hr)) break;
    // A count of zero could repeat forever, and one above the request would push total past bytes,
    // so both end the transfer.
    if (read == 0 || read > bytes - total) {
      hr = kShortTransfer;
      break;
    }
    total += read;
  }
  // Set on failure too, so the caller learns how many bytes arrived before it.
  if (moved) *moved = total;
  return FAILED(hr) ? hr : S_OK;
}

HRESULT WriteExact(IStream* stream, const void* buffer, ULONG bytes, ULONG* moved) {
  ULONG total = 0;
  HRESULT hr = S_OK;
  auto* bytesIn = static_cast<const uint8_t*>(buffer);
  while (total < bytes) {
    ULONG written = 0;
    hr = stream->Write(bytesIn + total, bytes - total, &written);
    if (FAILED(hr)) break;
    if (written == 0 || written > bytes - total) {
      hr = kShortTransfer;
      break;
    }
    total += written;
  }
  if (moved) *moved = total;
  // Other success codes from the stream are reduced to S_OK.
  return FAILED(hr) ? hr : S_OK;
}

bool StreamPosition(IStream* stream, uint64_t* position) {
  ULARGE_INTEGER at{0};
  if (FAILED(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &at))) return false;
  *position = at.QuadPart;
  return true;
}

HRESULT SeekTo(IStream* stream, uint64_t position) {
  // The seek offset is signed; a larger position would turn negative.
  if (position > uint64_t(INT64_MAX)) return STG_E_INVALIDFUNCTION;
  return stream->Seek(LARGE_INTEGER{int64_t(position)}, STREAM_SEEK_SET, nullptr);
}

}  // namespace obcore
