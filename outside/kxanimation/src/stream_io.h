// Little-endian reading and writing of the component's stream formats
// (kxanimation/persistence.h) with a sticky result: after the first failure every further
// call does nothing, and result() reports that failure. Reading checks every count against
// the bytes the stream still holds before the caller allocates anything for it.
#pragma once

#include "obcore/obcore.h"

#include <cstddef>
#include <functional>

namespace kxanimation {

class StreamWriter {
 public:
  explicit StreamWriter(IStream* stream) : stream_(stream) {}

  void Long(LONG value);
  void Short(SHORT value);
  void Flag(bool value) { Short(value ? SHORT(-1) : SHORT(0)); }
  void Double(double value);
  void Guid(const GUID& guid);
  void Text(const String& text);

  HRESULT result() const { return hr_; }

 private:
  IStream* stream_;
  HRESULT hr_ = S_OK;
};

class StreamReader {
 public:
  explicit StreamReader(IStream* stream) : stream_(stream) {}

  bool Long(LONG& value);
  bool Short(SHORT& value);
  // A flag must be 0 or -1; anything else makes the data corrupt.
  bool Flag(bool& value);
  bool Double(double& value);
  bool Guid(GUID& guid);
  bool Text(String& text);
  // A count of elements of at least minimumBytes each: 0..limit and no more than the
  // stream can still hold (STG_E_DOCFILECORRUPT otherwise).
  bool Count(LONG& count, LONG limit, std::size_t minimumBytes);

  // Ends reading with a failure (kept only when none came before).
  bool Fail(HRESULT hr);
  bool Corrupt() { return Fail(STG_E_DOCFILECORRUPT); }
  bool ok() const { return SUCCEEDED(hr_); }
  HRESULT result() const { return hr_; }
  IStream* stream() const { return stream_; }

 private:
  // The stream's own failure, with a short read reported as STG_E_READFAULT.
  bool Check(HRESULT hr);

  IStream* stream_;
  HRESULT hr_ = S_OK;
};

// The header of a component stream: the format's tag and kStreamVersion.
void WriteHeader(StreamWriter& writer, LONG tag);
// STG_E_INVALIDHEADER for another tag or a version below 1, STG_E_OLDFORMAT for a version
// above kStreamVersion (a later component's).
bool ReadHeader(StreamReader& reader, LONG tag);

// The number of bytes save writes (GetSizeMax): save runs on a stream that keeps nothing
// and counts. E_POINTER for a null size; save's failure is returned.
HRESULT SizeOfSave(const std::function<HRESULT(IStream*)>& save, ULARGE_INTEGER* size);

}  // namespace kxanimation
