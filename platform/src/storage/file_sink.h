// Buffered sequential output to a file descriptor; the first failure sticks and is what
// Finish reports.
#pragma once

#include "platform/types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::storage {

class FileSink {
 public:
  explicit FileSink(int fd) : fd_(fd) { buffer_.reserve(kBufferSize); }

  void Put(const void* bytes, std::size_t count);
  void PutZeros(std::size_t count);
  void PutU32(uint32_t value);
  // Zeros up to the next multiple of `unit` bytes written.
  void PadTo(uint32_t unit);
  HRESULT Finish();
  HRESULT Status() const { return status_; }

 private:
  static constexpr std::size_t kBufferSize = 1 << 18;
  void Flush();

  int fd_;
  std::vector<uint8_t> buffer_;
  uint64_t written_ = 0;
  HRESULT status_ = S_OK;
};

}  // namespace platform::storage
