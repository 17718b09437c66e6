// Stream bytes read from the compound file itself, after the reader has checked that every
// sector they need lies in the file: a chain of sectors (read through the document's block
// cache), or mini sectors of the mini stream. The mini stream is read into memory the first
// time a stream in it is read.
#pragma once

#include "storage/file_io.h"
#include "storage/file_read_cache.h"
#include "storage/sector_chains.h"
#include "storage/stream_data.h"

#include <memory>
#include <vector>

namespace platform::storage {

// The open file, where its sectors lie, and the blocks of it its streams read through.
struct OpenFile {
  UniqueFd fd;
  SectorGeometry geometry;
  FileReadCache cache;
};

class FileStreamData final : public StreamData {
 public:
  FileStreamData(std::shared_ptr<OpenFile> file, std::vector<uint32_t> chain, uint64_t size)
      : file_(std::move(file)), chain_(std::move(chain)), size_(size) {}
  uint64_t Size() const override { return size_; }
  HRESULT ReadAt(uint64_t offset, void* buffer, std::size_t count, std::size_t* got) override;

 private:
  std::shared_ptr<OpenFile> file_;
  std::vector<uint32_t> chain_;
  uint64_t size_;
};

class MiniStream {
 public:
  MiniStream(std::shared_ptr<const OpenFile> file, std::vector<uint32_t> chain, uint64_t size)
      : file_(std::move(file)), chain_(std::move(chain)), size_(size) {}
  // The whole mini stream, read on first use.
  HRESULT Bytes(const std::vector<uint8_t>** bytes);

 private:
  std::shared_ptr<const OpenFile> file_;
  std::vector<uint32_t> chain_;
  uint64_t size_;
  bool loaded_ = false;
  std::vector<uint8_t> bytes_;
};

class MiniStreamData final : public StreamData {
 public:
  MiniStreamData(std::shared_ptr<MiniStream> mini, std::vector<uint32_t> chain, uint64_t size)
      : mini_(std::move(mini)), chain_(std::move(chain)), size_(size) {}
  uint64_t Size() const override { return size_; }
  HRESULT ReadAt(uint64_t offset, void* buffer, std::size_t count, std::size_t* got) override;

 private:
  std::shared_ptr<MiniStream> mini_;
  std::vector<uint32_t> chain_;  // mini sector numbers
  uint64_t size_;
};

}  // namespace platform::storage
