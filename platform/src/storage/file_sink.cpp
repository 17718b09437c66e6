/*
 * Collects small writes in a buffer and passes them to the descriptor in order. After a failure
 * nothing more is written, so callers can keep putting data and check once, at Finish.
 */
#include "storage/file_sink.h"

#include "storage/cfb_format.h"
#include "storage/file_io.h"

#include <algorithm>

namespace platform::storage {

void FileSink::Flush() {
  if (SUCCEEDED(status_) && !buffer_.empty())
    status_ = WriteAll(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
}

void FileSink::Put(const void* bytes, std::size_t count) {
  written_ += count;
  if (FAILED(status_)) return;
  // Earlier bytes must go out first, or a large piece written directly would overtake them.
  if (buffer_.size() + count > kBufferSize) Flush();
  if (count >= kBufferSize) {
    if (SUCCEEDED(status_)) status_ = WriteAll(fd_, bytes, count);  // large pieces go straight out
    return;
  }
  const auto* in = static_cast<const uint8_t*>(bytes);
  buffer_.insert(buffer_.end(), in, in + count);
}

void FileSink::PutZeros(std::size_t count) {
  while (count > 0 && SUCCEEDED(status_)) {
    // Makes room, so that n is at least 1 and the loop advances.
    if (buffer_.size() == kBufferSize) Flush();
    const std::size_t n = std::min(count, kBufferSize - buffer_.size());
    buffer_.resize(buffer_.size() + n, 0);
    written_ += n;
    count -= n;
  }
}

void FileSink::PutU32(uint32_t value) {
  uint8_t bytes[4];
  StoreU32(bytes, value);
  Put(bytes, sizeof bytes);
}

void FileSink::PadTo(uint32_t unit) {
  // After 1000 bytes with a unit of 512, rest is 488 and 24 zeros follow.
  const uint64_t rest = written_ % unit;
  if (rest) PutZeros(std::size_t(unit - rest));
}

HRESULT FileSink::Finish() {
  // Bytes still in the buffer reach the file only through this call.
  Flush();
  return status_;
}

}  // namespace platform::storage
