// The file system calls of structured storage: opening a file to read, exact reads at an
// offset, whole writes, and the storage error each failure stands for.
#pragma once

#include "platform/types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace platform::storage {

// Owns a file descriptor.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    Reset(std::exchange(other.fd_, -1));
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int Get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void Reset(int fd = -1);
  // Closes now; false when close reports an error (a delayed write error among them).
  bool Close();

 private:
  int fd_ = -1;
};

// What was being done when errno was set; it decides the code of an otherwise unknown error.
enum class FileAction { kOpen, kRead, kWrite };
HRESULT StorageErrorFromErrno(int error, FileAction action);

// Opens a regular file for reading. A folder, device, pipe or socket: STG_E_ACCESSDENIED
// (a pipe is never waited for).
HRESULT OpenRegularFile(const std::string& path, UniqueFd* fd, uint64_t* size);

// Reads exactly `count` bytes at `offset`; a file that ends sooner: STG_E_READFAULT.
HRESULT ReadExactAt(int fd, uint64_t offset, void* buffer, std::size_t count);

// Writes all `count` bytes at the file's position.
HRESULT WriteAll(int fd, const void* buffer, std::size_t count);

}  // namespace platform::storage
