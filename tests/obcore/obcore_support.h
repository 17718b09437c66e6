// Shared helpers of the framework tests: streams, bytes and the test registry.
#pragma once

#include "obcore/obcore.h"
#include "platform/com_object.h"
#include "support/streams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace obcore_test {

using Bytes = test_support::ByteVector;

// Memory streams on bytes, and the bytes and position of a stream.
using test_support::MemoryStream;
using test_support::StreamBytes;
using test_support::StreamPosition;

// A framework object made the way the library makes outside objects.
template <class I>
ComPtr<I> Make(REFCLSID clsid) {
  ComPtr<I> made = ObCreate<I>(clsid);
  EXPECT_TRUE(made) << "class could not be created";
  return made;
}

// A stream that cannot seek or tell its size (a pipe): reads consume from the front,
// writes append. Optionally fails every write after `writeLimit` bytes.
class PipeStream final : public platform::ComObject<IStream> {
 public:
  explicit PipeStream(Bytes bytes = {}) : bytes_(std::move(bytes)) {}
  const Bytes& Written() const { return bytes_; }
  std::size_t Consumed() const { return readAt_; }
  void FailWritesAfter(std::size_t limit, HRESULT failure) {
    writeLimit_ = limit;
    failure_ = failure;
  }

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override;
  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override;
  HRESULT Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return STG_E_INVALIDFUNCTION; }
  HRESULT SetSize(ULARGE_INTEGER) override { return STG_E_INVALIDFUNCTION; }
  HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT Stat(STATSTG*, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT Clone(IStream** copy) override {
    if (copy) *copy = nullptr;
    return E_NOTIMPL;
  }

 private:
  Bytes bytes_;
  std::size_t readAt_ = 0;
  std::size_t writeLimit_ = SIZE_MAX;
  HRESULT failure_ = S_OK;
};

ComPtr<PipeStream> NewPipe(Bytes bytes = {});

// Registers `path` as the in-process server of `clsid` in the test registry.
void RegisterServer(REFCLSID clsid, const std::u16string& path);
void UnregisterServer(REFCLSID clsid);

std::u16string Wide(const std::string& utf8);

}  // namespace obcore_test
