/*
 * Serves reads of streams whose bytes still lie in the file. A read is cut to the count Available
 * gives, then its stream offset is mapped through the chain, either to runs of sectors read
 * through the cache or to mini sectors copied out of the shared MiniStream. A failed read reports
 * zero bytes.
 */
#include "storage/file_stream_data.h"

#include "storage/cfb_format.h"

#include <algorithm>
#include <cstring>

namespace platform::storage {

HRESULT FileStreamData::ReadAt(uint64_t offset, void* buffer, std::size_t count, std::size_t* got) {
  *got = 0;
  const std::size_t n = Available(offset, count);
  if (n == 0) return S_OK;
  OpenFile& file = *file_;
  HRESULT hr = ReadChainRuns(file.geometry, chain_, offset, buffer, n,
                             [&file](uint64_t at, void* out, std::size_t bytes) {
                               return file.cache.Read(file.fd.Get(), file.geometry.fileSize, at,
                                                      out, bytes);
                             });
  // When a later run fails, the buffer may already hold earlier runs, so the count stays 0.
  if (SUCCEEDED(hr)) *got = n;
  return hr;
}

HRESULT MiniStream::Bytes(const std::vector<uint8_t>** bytes) {
  if (!loaded_) {
    // Filled aside and moved in after success, so a failed read leaves loaded_ false and the next
    // call tries again.
    std::vector<uint8_t> loaded(static_cast<std::size_t>(size_));
    HRESULT hr =
        ReadChainBytes(file_->fd.Get(), file_->geometry, chain_, 0, loaded.data(), loaded.size());
    if (FAILED(hr)) return hr;
    bytes_ = std::move(loaded);
    loaded_ = true;
  }
  *bytes = &bytes_;
  return S_OK;
}

HRESULT MiniStreamData::ReadAt(uint64_t offset, void* buffer, std::size_t count, std::size_t* got) {
  *got = 0;
  std::size_t n = Available(offset, count);
  if (n == 0) return S_OK;
  const std::vector<uint8_t>* mini = nullptr;
  HRESULT hr = mini_->Bytes(&mini);
  if (FAILED(hr)) return hr;
  auto* out = static_cast<uint8_t*>(buffer);
  *got = n;
  while (n > 0) {
    const uint64_t within = offset % kMiniSectorSize;
    const std::size_t step = std::size_t(std::min<uint64_t>(kMiniSectorSize - within, n));
    // With 64-byte mini sectors, offset 100 is byte 36 of chain_[1]; if that entry is 5, the copy
    // starts at 356 and takes at most 28 bytes.
    const uint64_t at = uint64_t(chain_[offset / kMiniSectorSize]) * kMiniSectorSize + within;
    std::memcpy(out, mini->data() + at, step);  // the reader checked the range
    out += step;
    offset += step;
    n -= step;
  }
  return S_OK;
}

}  // namespace platform::storage
