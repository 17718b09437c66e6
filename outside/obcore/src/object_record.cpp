// Object records: class identifier (16 bytes: Data1, Data2, Data3 little-endian, then
// the 8 bytes of Data4), 32-bit byte length, then the object's IPersistStream data.
// No object: GUID_NULL with length 0.
#include "classes.h"
#include "record_view.h"
#include "stream_util.h"

#include "platform/memstream.h"
#include "obcore/obcore.h"

#include <algorithm>
#include <vector>

namespace {

constexpr ULONG kHeaderBytes = 20;
// The largest record accepted from a stream whose size cannot be told.
constexpr uint32_t kMaxUnsizedRecord = 64u * 1024 * 1024;
// Records inside records inside ...: deeper nesting is taken as a corrupt stream, so a
// crafted stream cannot run the loaders' recursion out of stack.
constexpr ULONG kMaxRecordNesting = 64;

void PutLE(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = uint8_t(value >> (8 * i));
}
uint32_t GetLE(const uint8_t* at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
  return value;
}

HRESULT WriteHeader(IStream* stream, REFCLSID clsid, uint32_t length) {
  uint8_t header[kHeaderBytes];
  PutLE(header, clsid.Data1, 4);
  PutLE(header + 4, clsid.Data2, 2);
  PutLE(header + 6, clsid.Data3, 2);
  std::copy(clsid.Data4, clsid.Data4 + 8, header + 8);
  PutLE(header + 16, length, 4);
  return obcore::WriteExact(stream, header, kHeaderBytes);
}

HRESULT ReadHeader(IStream* stream, CLSID* clsid, uint32_t* length) {
  uint8_t header[kHeaderBytes];
  HRESULT hr = obcore::ReadExact(stream, header, kHeaderBytes);
  if (FAILED(hr)) return hr;
  clsid->Data1 = GetLE(header, 4);
  clsid->Data2 = uint16_t(GetLE(header + 4, 2));
  clsid->Data3 = uint16_t(GetLE(header + 6, 2));
  std::copy(header + 8, header + 16, clsid->Data4);
  *length = GetLE(header + 16, 4);
  return S_OK;
}

HRESULT CopyBytes(IStream* from, IStream* to, uint64_t bytes) {
  std::vector<uint8_t> chunk(std::min<uint64_t>(bytes, 64 * 1024));
  while (bytes) {
    ULONG step = ULONG(std::min<uint64_t>(bytes, chunk.size()));
    HRESULT hr = obcore::ReadExact(from, chunk.data(), step);
    if (SUCCEEDED(hr)) hr = obcore::WriteExact(to, chunk.data(), step);
    if (FAILED(hr)) return hr;
    bytes -= step;
  }
  return S_OK;
}

// Writes the header with a placeholder length, lets the object write, then patches
// the length in place.
HRESULT SaveInPlace(IPersistStream* persist, REFCLSID clsid, IStream* stream, uint64_t start,
                    BOOL clearDirty) {
  HRESULT hr = WriteHeader(stream, clsid, 0);
  if (SUCCEEDED(hr)) hr = persist->Save(stream, clearDirty);
  if (FAILED(hr)) return hr;
  uint64_t end = 0;
  if (!obcore::StreamPosition(stream, &end) || end < start + kHeaderBytes) return E_UNEXPECTED;
  uint64_t length = end - start - kHeaderBytes;
  if (length > UINT32_MAX) return STG_E_MEDIUMFULL;
  uint8_t field[4];
  PutLE(field, uint32_t(length), 4);
  hr = obcore::SeekTo(stream, start + 16);
  if (SUCCEEDED(hr)) hr = obcore::WriteExact(stream, field, 4);
  if (SUCCEEDED(hr)) hr = obcore::SeekTo(stream, end);
  return hr;
}

// For streams that cannot seek back: the object writes into memory first (through an
// object stream that reports the target's document version), then the record is copied.
HRESULT SaveBuffered(IPersistStream* persist, REFCLSID clsid, IStream* stream, BOOL clearDirty) {
  ComPtr<IStream> memory;
  HRESULT hr = CreateMemoryStream(memory.put());
  if (FAILED(hr)) return hr;
  if (!memory) return E_OUTOFMEMORY;
  ComPtr<IObjectStream> buffer =
      obcore::NewObjectStream(memory.get(), ObStreamGetDocumentVersion(stream));
  if (!buffer) return E_OUTOFMEMORY;
  hr = persist->Save(buffer.get(), clearDirty);
  if (FAILED(hr)) return hr;
  STATSTG stat{};
  hr = memory->Stat(&stat, STATFLAG_NONAME);
  if (FAILED(hr)) return hr;
  if (stat.pwcsName) CoTaskMemFree(stat.pwcsName);
  if (stat.cbSize.QuadPart > UINT32_MAX) return STG_E_MEDIUMFULL;
  hr = WriteHeader(stream, clsid, uint32_t(stat.cbSize.QuadPart));
  if (SUCCEEDED(hr)) hr = obcore::SeekTo(memory.get(), 0);
  if (SUCCEEDED(hr)) hr = CopyBytes(memory.get(), stream, stat.cbSize.QuadPart);
  return hr;
}

// Leaves the underlying stream at the record's end, whatever the object read.
HRESULT SkipToEnd(IStream* stream, const obcore::RecordView& view) {
  if (view.Seekable()) return obcore::SeekTo(stream, view.Base() + view.Length());
  uint64_t left = view.Length() - view.Position();
  uint8_t sink[4096];
  while (left) {
    ULONG step = ULONG(std::min<uint64_t>(left, sizeof sink));
    HRESULT hr = obcore::ReadExact(stream, sink, step);
    if (FAILED(hr)) return hr;
    left -= step;
  }
  return S_OK;
}

HRESULT CheckLength(IStream* stream, uint32_t length) {
  int64_t remaining = ObStreamRemaining(stream);
  if (remaining >= 0 ? int64_t(length) > remaining : length > kMaxUnsizedRecord)
    return STG_E_READFAULT;
  return S_OK;
}

// The records the stream lies in (0 for a stream that is no record view).
ULONG NestingOf(IStream* stream) {
  ComPtr<IRecordNesting> nesting = com_query<IRecordNesting>(stream);
  return nesting ? nesting->GetDepth() : 0;
}

// Creates the record's object, makes sure it answers iid before anything is loaded into
// it, and loads it from the view.
HRESULT CreateAndLoad(REFCLSID clsid, IUnknown* outer, REFIID iid, IStream* view,
                      ComPtr<IUnknown>& answer) {
  ComPtr<IUnknown> object;
  HRESULT hr = ObCreateInstance(clsid, outer, CLSCTX_ALL, IID_IUnknown, object.put_void());
  if (FAILED(hr)) return hr;
  if (!object) return E_UNEXPECTED;
  hr = OleRun(object.get());
  if (FAILED(hr)) return hr;
  if (FAILED(object->QueryInterface(iid, answer.put_void())) || !answer) {
    answer = nullptr;
    return E_NOINTERFACE;
  }
  ComPtr<IPersistStream> persist = object.query<IPersistStream>();
  if (!persist) return E_NOINTERFACE;
  hr = persist->Load(view);
  if (FAILED(hr)) answer = nullptr;
  return hr;
}

HRESULT LoadRecord(void** out, REFIID iid, IStream* stream, IUnknown* outer) {
  const ULONG depth = NestingOf(stream) + 1;
  if (depth > kMaxRecordNesting) return STG_E_DOCFILECORRUPT;
  CLSID clsid{};
  uint32_t length = 0;
  HRESULT hr = ReadHeader(stream, &clsid, &length);
  if (FAILED(hr)) return hr;
  if (clsid == GUID_NULL) return length == 0 ? S_OK : STG_E_READFAULT;
  hr = CheckLength(stream, length);
  if (FAILED(hr)) return hr;

  ComPtr<obcore::RecordView> view = ComPtr<obcore::RecordView>::adopt(
      new obcore::RecordView(stream, length, ObStreamGetDocumentVersion(stream), depth));
  ComPtr<IUnknown> answer;  // the object as iid
  hr = CreateAndLoad(clsid, outer, iid, view.get(), answer);
  HRESULT skipped = SkipToEnd(stream, *view);
  if (FAILED(hr)) return hr;
  if (FAILED(skipped)) return skipped;
  *out = answer.detach();
  return S_OK;
}

}  // namespace

HRESULT SaveObject(IUnknown* object, IStream* stream, BOOL clearDirty) {
  if (!stream) return E_POINTER;
  if (!object) return WriteHeader(stream, GUID_NULL, 0);
  try {
    ComPtr<IPersistStream> persist = com_query<IPersistStream>(object);
    if (!persist) return E_NOINTERFACE;
    CLSID clsid{};
    HRESULT hr = persist->GetClassID(&clsid);
    if (FAILED(hr)) return hr;
    // GUID_NULL marks the record for no object; a class cannot be stored under it.
    if (clsid == GUID_NULL) return E_UNEXPECTED;
    uint64_t start = 0;
    if (obcore::StreamPosition(stream, &start))
      return SaveInPlace(persist.get(), clsid, stream, start, clearDirty);
    return SaveBuffered(persist.get(), clsid, stream, clearDirty);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT LoadObject(void** out, REFIID iid, IStream* stream, IUnknown* outer) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!stream) return E_POINTER;
  try {
    return LoadRecord(out, iid, stream, outer);
  } catch (const std::bad_alloc&) {
    *out = nullptr;
    return E_OUTOFMEMORY;
  }
}
