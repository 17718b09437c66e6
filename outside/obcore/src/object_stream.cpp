// ObjectStream: an IStream that forwards to the stream given with SetStream and tells
// the document version it is written for. Without an underlying stream every stream
// operation gives E_UNEXPECTED.
#include "classes.h"
#include "com_object.h"

#include "obcore/obcore.h"

namespace obcore {
namespace {

class ObjectStream final : public ComObject<IObjectStream, IObjectStreamVersion> {
 public:
  // ISequentialStream
  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    if (!stream_) return Unset(read);
    return stream_->Read(buffer, size, read);
  }
  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    if (!stream_) return Unset(written);
    return stream_->Write(buffer, size, written);
  }
  // IStream
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
    return stream_ ? stream_->Seek(move, origin, newPosition) : E_UNEXPECTED;
  }
  HRESULT SetSize(ULARGE_INTEGER newSize) override {
    return stream_ ? stream_->SetSize(newSize) : E_UNEXPECTED;
  }
  HRESULT CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                 ULARGE_INTEGER* written) override {
    return stream_ ? stream_->CopyTo(target, size, read, written) : E_UNEXPECTED;
  }
  HRESULT Commit(DWORD flags) override { return stream_ ? stream_->Commit(flags) : E_UNEXPECTED; }
  HRESULT Revert() override { return stream_ ? stream_->Revert() : E_UNEXPECTED; }
  HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lockType) override {
    return stream_ ? stream_->LockRegion(offset, size, lockType) : E_UNEXPECTED;
  }
  HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lockType) override {
    return stream_ ? stream_->UnlockRegion(offset, size, lockType) : E_UNEXPECTED;
  }
  HRESULT Stat(STATSTG* stat, DWORD flags) override {
    return stream_ ? stream_->Stat(stat, flags) : E_UNEXPECTED;
  }
  // A clone is an object stream of its own over a clone of the underlying stream.
  HRESULT Clone(IStream** copy) override {
    if (!copy) return E_POINTER;
    *copy = nullptr;
    if (!stream_) return E_UNEXPECTED;
    ComPtr<IStream> underlying;
    HRESULT hr = stream_->Clone(underlying.put());
    if (FAILED(hr)) return hr;
    ComPtr<IObjectStream> clone = NewObjectStream(underlying.get(), version_);
    if (!clone) return E_OUTOFMEMORY;
    return clone.query_to(copy);
  }
  // IObjectStream
  HRESULT SetStream(IStream* stream) override {
    stream_ = ComPtr<IStream>(stream);
    return S_OK;
  }
  HRESULT GetStream(IStream** stream) override {
    if (!stream) return E_POINTER;
    stream_.copy_to(stream);
    return stream_ ? S_OK : S_FALSE;
  }
  // IObjectStreamVersion: any value is kept, so that callers can test versions the
  // writer does not know.
  HRESULT SetVersion(LONG documentVersion) override {
    version_ = documentVersion;
    return S_OK;
  }
  HRESULT GetVersion(LONG* documentVersion) override {
    if (!documentVersion) return E_POINTER;
    *documentVersion = version_;
    return S_OK;
  }

 private:
  static HRESULT Unset(ULONG* moved) {
    if (moved) *moved = 0;
    return E_UNEXPECTED;
  }

  ComPtr<IStream> stream_;
  LONG version_ = zephraLumeoVersionCurrent;
};

}  // namespace

HRESULT CreateObjectStream(REFIID iid, void** out) { return CreateObject<ObjectStream>(iid, out); }

ComPtr<IObjectStream> NewObjectStream(IStream* underlying, LONG documentVersion) {
  ComPtr<IObjectStream> stream = MakeObject<ObjectStream, IObjectStream>();
  if (!stream) return {};
  stream->SetStream(underlying);
  com_query<IObjectStreamVersion>(stream.get())->SetVersion(documentVersion);
  return stream;
}

}  // namespace obcore
