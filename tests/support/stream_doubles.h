// A stream that hands its calls to another one and misbehaves as told: at most a few bytes
// per Read, no Seek or Stat (a pipe), or a failure at the n-th Read or Write. What loaders
// and savers must survive; the fuzz targets and the fault-injection tests use it. Header
// only and free of the test framework.
#pragma once

#include "platform/com.h"
#include "platform/com_object.h"

#include <algorithm>
#include <cstdint>

namespace test_support {

struct StreamFaults {
  ULONG chunk = 0;         // at most this many bytes per Read (0: as asked)
  bool seekable = true;    // false: Seek, Stat and SetSize fail (STG_E_INVALIDFUNCTION)
  uint64_t failRead = 0;   // the n-th Read (from 1) and every later one fail; 0: none
  uint64_t failWrite = 0;  // the same for Write
  HRESULT readFailure = STG_E_READFAULT;
  HRESULT writeFailure = STG_E_WRITEFAULT;
};

class FaultyStream final : public platform::ComObject<IStream> {
 public:
  FaultyStream(ComPtr<IStream> inner, const StreamFaults& faults)
      : inner_(std::move(inner)), faults_(faults) {}

  // Calls of Read and Write so far, failed ones included.
  uint64_t Reads() const { return reads_; }
  uint64_t Writes() const { return writes_; }

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    if (read) *read = 0;
    if (++reads_ >= faults_.failRead && faults_.failRead) return faults_.readFailure;
    if (faults_.chunk) size = std::min(size, faults_.chunk);
    return inner_->Read(buffer, size, read);
  }
  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    if (written) *written = 0;
    if (++writes_ >= faults_.failWrite && faults_.failWrite) return faults_.writeFailure;
    return inner_->Write(buffer, size, written);
  }
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    if (!faults_.seekable) return STG_E_INVALIDFUNCTION;
    return inner_->Seek(move, origin, position);
  }
  HRESULT SetSize(ULARGE_INTEGER size) override {
    if (!faults_.seekable) return STG_E_INVALIDFUNCTION;
    return inner_->SetSize(size);
  }
  HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  HRESULT Commit(DWORD flags) override { return inner_->Commit(flags); }
  HRESULT Revert() override { return inner_->Revert(); }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT Stat(STATSTG* stat, DWORD flags) override {
    if (!faults_.seekable) return STG_E_INVALIDFUNCTION;
    return inner_->Stat(stat, flags);
  }
  HRESULT Clone(IStream** copy) override {
    if (copy) *copy = nullptr;
    return E_NOTIMPL;
  }

 private:
  ~FaultyStream() override = default;

  ComPtr<IStream> inner_;
  StreamFaults faults_;
  uint64_t reads_ = 0;
  uint64_t writes_ = 0;
};

// The inner stream behind the faults.
inline ComPtr<FaultyStream> WithFaults(ComPtr<IStream> inner, const StreamFaults& faults) {
  return ComPtr<FaultyStream>::adopt(new FaultyStream(std::move(inner), faults));
}

}  // namespace test_support
