/*
 * Reads and writes the pieces the animation streams are made of: a header, objects with a length
 * prefix, and the track list built from those. The stream must be seekable, because WriteSized
 * goes back to fill in the length and ReadSized compares positions. A failure is returned at once
 * and leaves the stream position wherever it was.
 */
#include "animation_streams.h"

#include "obcore/obcore.h"

#include <new>

namespace vistaro {

namespace {

// Data that ends where a number is expected is reported as a read fault; other failures pass
// through unchanged.
HRESULT ReadLong(IStream* stream, LONG& value) {
  const HRESULT hr = ObStreamRead(stream, &value, sizeof value, nullptr);
  return hr == HRESULT_FROM_WIN32(ERROR_HANDLE_EOF) ? STG_E_READFAULT : hr;
}

}  // namespace

HRESULT StreamPosition(IStream* stream, uint64_t& position) {
  ULARGE_INTEGER at{};
  const HRESULT hr = stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &at);
  position = at.QuadPart;
  return hr;
}

HRESULT StreamSeek(IStream* stream, uint64_t position) {
  // Seek takes a signed offset, so a larger position would turn negative.
  if (position > uint64_t(INT64_MAX)) return STG_E_INVALIDFUNCTION;
  return stream->Seek(LARGE_INTEGER{int64_t(position)}, STREAM_SEEK_SET, nullptr);
}

HRESULT WriteStreamHeader(IStream* stream, LONG tag) {
  const LONG header[2] = {tag, kAnimationStreamVersion};
  return ObStreamWrite(stream, header, sizeof header, nullptr);
}

HRESULT ReadStreamHeader(IStream* stream, LONG tag) {
  LONG read = 0, version = 0;
  HRESULT hr = ReadLong(stream, read);
  if (FAILED(hr)) return hr;
  if (read != tag) return STG_E_INVALIDHEADER;
  if (FAILED(hr = ReadLong(stream, version))) return hr;
  if (version < 1) return STG_E_INVALIDHEADER;
  return version > kAnimationStreamVersion ? STG_E_OLDFORMAT : S_OK;
}

HRESULT WriteSized(IStream* stream, IPersistStream* object, BOOL clearDirty) {
  // The length is written once the object's bytes are known.
  uint64_t start = 0, end = 0;
  const LONG placeholder = 0;
  HRESULT hr = ObStreamWrite(stream, &placeholder, sizeof placeholder, nullptr);
  if (SUCCEEDED(hr)) hr = StreamPosition(stream, start);
  if (SUCCEEDED(hr)) hr = object->Save(stream, clearDirty);
  if (SUCCEEDED(hr)) hr = StreamPosition(stream, end);
  if (FAILED(hr)) return hr;
  // The prefix is a signed 32-bit LONG and cannot record a longer block.
  if (end - start > uint64_t(INT32_MAX)) return STG_E_MEDIUMFULL;
  const LONG length = LONG(end - start);
  // With the prefix at 12, start is 16; an object of 100 bytes ends at 116. The stream goes back
  // to 12, takes the length 100 and returns to 116, so the next item follows the block.
  hr = StreamSeek(stream, start - sizeof length);
  if (SUCCEEDED(hr)) hr = ObStreamWrite(stream, &length, sizeof length, nullptr);
  if (SUCCEEDED(hr)) hr = StreamSeek(stream, end);
  return hr;
}

HRESULT ReadSized(IStream* stream, IPersistStream* object) {
  LONG length = 0;
  uint64_t start = 0, end = 0;
  HRESULT hr = ReadLong(stream, length);
  if (FAILED(hr)) return hr;
  const int64_t remaining = ObStreamRemaining(stream);
  // A negative remaining count skips the comparison; the position check after Load still applies.
  if (length < 0 || (remaining >= 0 && length > remaining)) return STG_E_DOCFILECORRUPT;
  if (FAILED(hr = StreamPosition(stream, start))) return hr;
  if (FAILED(hr = object->Load(stream))) return hr;
  if (FAILED(hr = StreamPosition(stream, end))) return hr;
  // An object that reads too little or too much would put every later item out of step. If the end
  // lies before the start, the unsigned difference wraps and cannot match either.
  return end - start == uint64_t(length) ? S_OK : STG_E_DOCFILECORRUPT;
}

HRESULT WriteTrackList(IStream* stream, const std::vector<StoredTrack>& tracks, BOOL clearDirty) {
  const LONG count = LONG(tracks.size());
  HRESULT hr = ObStreamWrite(stream, &count, sizeof count, nullptr);
  for (const StoredTrack& entry : tracks) {
    if (FAILED(hr)) break;
    ComPtr<IPersistStream> persist = entry.track.query<IPersistStream>();
    hr = persist ? WriteSized(stream, persist.get(), clearDirty) : E_NOINTERFACE;
  }
  return hr;
}

HRESULT ReadTrackList(IStream* stream, std::vector<StoredTrack>& tracks) {
  LONG count = 0;
  HRESULT hr = ReadLong(stream, count);
  if (FAILED(hr)) return hr;
  const int64_t remaining = ObStreamRemaining(stream);
  // Each track needs at least its 4-byte length, so a count of 10 with fewer than 40 bytes left is
  // refused before any object is made. The product is taken in 64 bits so that it cannot overflow.
  if (count < 0 || count > kMaximumTracks ||
      (remaining >= 0 && int64_t(count) * int64_t(sizeof(LONG)) > remaining))
    return STG_E_DOCFILECORRUPT;
  try {
    // Filled apart from the caller's vector, which changes only when every track has been read.
    std::vector<StoredTrack> read;
    for (LONG i = 0; i < count; ++i) {
      ComPtr<IKxAnimationTrack> track = ObCreate<IKxAnimationTrack>(CLSID_GenericAnimationTrack);
      ComPtr<IPersistStream> persist = track.query<IPersistStream>();
      ComPtr<IKxAnimationContainerBinding> binding = track.query<IKxAnimationContainerBinding>();
      if (!persist || !binding) return E_FAIL;
      if (FAILED(hr = ReadSized(stream, persist.get()))) return hr;
      read.push_back(StoredTrack{std::move(track), std::move(binding)});
    }
    tracks = std::move(read);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT BindTracks(IUnknown* container, const std::vector<StoredTrack>& tracks) {
  for (const StoredTrack& entry : tracks) {
    const HRESULT hr = entry.binding->SetContainer(container);
    if (FAILED(hr)) return hr;
    // S_FALSE is a success code that FAILED lets through, so it is turned into an error here.
    // Tracks bound earlier stay bound; the caller lets them go.
    if (hr == S_FALSE) return KXANIMATION_E_UNRESOLVED;
  }
  return S_OK;
}

}  // namespace vistaro
