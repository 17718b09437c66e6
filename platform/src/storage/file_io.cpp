/*
 * Wraps the POSIX calls for opening, reading and writing files and turns their failures into
 * storage errors. The read and write loops carry on after partial transfers and interrupted calls,
 * so success means that the full count was moved.
 */
#include "storage/file_io.h"

#include "platform/storage.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::storage {

void UniqueFd::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

bool UniqueFd::Close() {
  if (fd_ < 0) return true;
  // The descriptor is given up before the result is known, so the destructor can't close the same
  // number again, even after an error.
  return ::close(std::exchange(fd_, -1)) == 0;
}

HRESULT StorageErrorFromErrno(int error, FileAction action) {
  switch (error) {
    case ENOENT: return STG_E_FILENOTFOUND;
    case ENOTDIR:
    case ELOOP: return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return STG_E_ACCESSDENIED;
    case ENAMETOOLONG: return STG_E_INVALIDNAME;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return STG_E_MEDIUMFULL;
    case EMFILE:
    case ENFILE: return STG_E_TOOMANYOPENFILES;
    case ENOMEM: return STG_E_INSUFFICIENTMEMORY;
    default: break;
  }
  // Only errors not listed above get here: EIO becomes STG_E_READFAULT during a read and
  // STG_E_WRITEFAULT during a write.
  switch (action) {
    case FileAction::kOpen: return STG_E_ACCESSDENIED;
    case FileAction::kRead: return STG_E_READFAULT;
    case FileAction::kWrite: return STG_E_WRITEFAULT;
  }
  return STG_E_WRITEFAULT;
}

HRESULT OpenRegularFile(const std::string& path, UniqueFd* fd, uint64_t* size) {
  // Without O_NONBLOCK, opening a pipe could wait for a writer; O_NOCTTY keeps a terminal from
  // becoming the controlling one.
  UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!file) return StorageErrorFromErrno(errno, FileAction::kOpen);
  struct stat st {};
  // Asks the open descriptor, not the path, so type and size belong to the very file that will be
  // read.
  if (::fstat(file.Get(), &st) != 0) return StorageErrorFromErrno(errno, FileAction::kOpen);
  if (!S_ISREG(st.st_mode)) return STG_E_ACCESSDENIED;
  const int flags = ::fcntl(file.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK);
  *size = uint64_t(st.st_size);
  *fd = std::move(file);
  return S_OK;
}

HRESULT ReadExactAt(int fd, uint64_t offset, void* buffer, std::size_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    // pread leaves the file position alone, so reads at different offsets don't disturb each
    // other.
    const ssize_t n = ::pread(fd, out, count, off_t(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return StorageErrorFromErrno(errno, FileAction::kRead);
    }
    if (n == 0) return STG_E_READFAULT;
    out += n;
    offset += uint64_t(n);
    count -= std::size_t(n);
  }
  return S_OK;
}

HRESULT WriteAll(int fd, const void* buffer, std::size_t count) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    const ssize_t n = ::write(fd, in, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return StorageErrorFromErrno(errno, FileAction::kWrite);
    }
    // No progress without an error would otherwise loop forever.
    if (n == 0) return STG_E_WRITEFAULT;
    in += n;
    count -= std::size_t(n);
  }
  return S_OK;
}

}  // namespace platform::storage
