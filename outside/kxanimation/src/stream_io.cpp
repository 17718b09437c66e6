/*
 * Reads and writes the stream formats field by field, and measures a save without storing it.
 * Writer and reader each remember their first failure and do nothing more after it, so a caller
 * can write a run of fields and check the result once, while read calls return false. Composite
 * items such as GUIDs and headers are built from the plain fields, so each read must follow the
 * order of its write.
 */
#include "stream_io.h"

#include "kxanimation/persistence.h"
#include "platform/com_object.h"

#include <new>

namespace kxanimation {

namespace {

// Data4 of a GUID as two little-endian LONGs, bytes in order.
LONG PackBytes(const unsigned char* bytes) {
  // Widened to uint32_t before the shift, so a high top byte does not run into the sign bit of an
  // int. Bytes 01 02 03 04 become 0x04030201.
  return LONG(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
              uint32_t(bytes[3]) << 24);
}
void UnpackBytes(LONG value, unsigned char* bytes) {
  // Shifts by 0, 8, 16 and 24 take the bytes out in the order PackBytes put them in; the unsigned
  // cast avoids sign extension.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(uint32_t(value) >> (8 * i));
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------

void StreamWriter::Long(LONG value) {
  if (SUCCEEDED(hr_)) hr_ = ObStreamWrite(stream_, &value, sizeof value, nullptr);
}

void StreamWriter::Short(SHORT value) {
  if (SUCCEEDED(hr_)) hr_ = ObStreamWrite(stream_, &value, sizeof value, nullptr);
}

void StreamWriter::Double(double value) {
  if (SUCCEEDED(hr_)) hr_ = ObStreamWrite(stream_, &value, sizeof value, nullptr);
}

// 4 + 2 + 2 + 4 + 4 = 16 bytes, the size kMinimumKeyframeBytes counts for the class.
void StreamWriter::Guid(const GUID& guid) {
  Long(LONG(guid.Data1));
  Short(SHORT(guid.Data2));
  Short(SHORT(guid.Data3));
  Long(PackBytes(guid.Data4));
  Long(PackBytes(guid.Data4 + 4));
}

void StreamWriter::Text(const String& text) {
  if (SUCCEEDED(hr_)) hr_ = text.Write(stream_);
}

// ---- Reader ---------------------------------------------------------------------------

bool StreamReader::Fail(HRESULT hr) {
  // The first failure wins, so later ones that follow from it cannot hide the cause. The false
  // result lets callers return this call directly.
  if (SUCCEEDED(hr_)) hr_ = hr;
  return false;
}

bool StreamReader::Check(HRESULT hr) {
  if (SUCCEEDED(hr)) return true;
  // Running out of data is reported as a read fault; other failures pass through as they are.
  return Fail(hr == HRESULT_FROM_WIN32(ERROR_HANDLE_EOF) ? STG_E_READFAULT : hr);
}

bool StreamReader::Long(LONG& value) {
  return ok() && Check(ObStreamRead(stream_, &value, sizeof value, nullptr));
}

bool StreamReader::Short(SHORT& value) {
  return ok() && Check(ObStreamRead(stream_, &value, sizeof value, nullptr));
}

bool StreamReader::Flag(bool& value) {
  SHORT raw = 0;
  if (!Short(raw)) return false;
  // Just the two values writers produce are accepted, which catches a reader that has lost its
  // place in the record.
  if (raw != 0 && raw != -1) return Corrupt();
  value = raw != 0;
  return true;
}

bool StreamReader::Double(double& value) {
  return ok() && Check(ObStreamRead(stream_, &value, sizeof value, nullptr));
}

bool StreamReader::Guid(GUID& guid) {
  // Read into locals, so guid is unchanged when any part fails.
  LONG data1 = 0, low = 0, high = 0;
  SHORT data2 = 0, data3 = 0;
  if (!Long(data1) || !Short(data2) || !Short(data3) || !Long(low) || !Long(high)) return false;
  guid.Data1 = uint32_t(data1);
  guid.Data2 = uint16_t(data2);
  guid.Data3 = uint16_t(data3);
  UnpackBytes(low, guid.Data4);
  UnpackBytes(high, guid.Data4 + 4);
  return true;
}

bool StreamReader::Text(String& text) { return ok() && Check(text.Read(stream_)); }

// Tests a count before the caller sizes anything by it. With minimumBytes 32, a count of 1000
// needs at least 32000 bytes, so it is corrupt if only 500 remain.
bool StreamReader::Count(LONG& count, LONG limit, std::size_t minimumBytes) {
  if (!Long(count)) return false;
  if (count < 0 || count > limit) return Corrupt();
  const int64_t remaining = ObStreamRemaining(stream_);
  // A negative remaining skips this test and leaves only the limit. The product is taken in 64
  // bits so that a large count cannot wrap round to a small one.
  if (remaining >= 0 && uint64_t(count) * minimumBytes > uint64_t(remaining)) return Corrupt();
  return true;
}

// ---- Headers --------------------------------------------------------------------------

void WriteHeader(StreamWriter& writer, LONG tag) {
  writer.Long(tag);
  writer.Long(kStreamVersion);
}

// A wrong tag or a version below 1 gives STG_E_INVALIDHEADER, a version above kStreamVersion
// STG_E_OLDFORMAT, so callers can tell the two apart.
bool ReadHeader(StreamReader& reader, LONG tag) {
  LONG read = 0, version = 0;
  if (!reader.Long(read)) return false;
  if (read != tag) return reader.Fail(STG_E_INVALIDHEADER);
  if (!reader.Long(version)) return false;
  if (version < 1) return reader.Fail(STG_E_INVALIDHEADER);
  if (version > kStreamVersion) return reader.Fail(STG_E_OLDFORMAT);
  return true;
}

// ---- Counting stream ------------------------------------------------------------------

namespace {

// Accepts writes and keeps only their total size. Read and Seek fail, so it suits a save that
// writes straight through and never goes back to patch earlier bytes.
class CountingStream final : public platform::ComObject<IStream> {
 public:
  HRESULT Read(void*, ULONG, ULONG* read) override {
    if (read) *read = 0;
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT Write(const void*, ULONG size, ULONG* written) override {
    count_ += size;
    if (written) *written = size;
    return S_OK;
  }
  HRESULT Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER* position) override {
    if (position) position->QuadPart = count_;
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
  HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  // Succeeds because there is nothing to flush, so a save that commits is not failed.
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return E_NOTIMPL; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
  HRESULT Clone(IStream**) override { return E_NOTIMPL; }

  ULONGLONG count_ = 0;

 private:
  ~CountingStream() override = default;
};

}  // namespace

// Runs the real save against a counter, so the size is exact for the current state but costs a
// full pass over the data. If the save fails, size is left untouched.
HRESULT SizeOfSave(const std::function<HRESULT(IStream*)>& save, ULARGE_INTEGER* size) {
  if (!size) return E_POINTER;
  ComPtr<CountingStream> counter;
  try {
    counter = ComPtr<CountingStream>::adopt(new CountingStream);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  const HRESULT hr = save(counter.get());
  if (FAILED(hr)) return hr;
  size->QuadPart = counter->count_;
  return S_OK;
}

}  // namespace kxanimation
