// A stream's bytes in memory: every stream of a storage being written.
#pragma once

#include "storage/stream_data.h"

#include <vector>

namespace platform::storage {

class MemoryStreamData final : public StreamData {
 public:
  MemoryStreamData() = default;
  explicit MemoryStreamData(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  uint64_t Size() const override { return bytes_.size(); }
  HRESULT ReadAt(uint64_t offset, void* buffer, std::size_t count, std::size_t* got) override;
  // Past kStorageMaxStreamSize: STG_E_MEDIUMFULL. A gap before `offset` reads as zeros.
  HRESULT WriteAt(uint64_t offset, const void* buffer, std::size_t count) override;
  HRESULT Resize(uint64_t size) override;

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace platform::storage
