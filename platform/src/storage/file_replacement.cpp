#include "storage/file_replacement.h"

#include "platform/storage.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace platform::storage {
namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a symbolic link at `path` leads to, or `path` itself.
std::string ResolveLink(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// A name nobody else picks: process, a counter and the clock.
std::string TemporaryName(const std::string& target) {
  static std::atomic<uint64_t> counter{0};
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%d.%llu.%lx.tmp", int(getpid()),
                static_cast<unsigned long long>(counter.fetch_add(1)), long(now.tv_nsec));
  // A long name is shortened so that the temporary name still fits the file system's limit.
  return FolderOf(target) + "/." + BaseOf(target).substr(0, 160) + suffix;
}

void SyncFolder(const std::string& folder) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.Get());  // the rename is done; a folder that cannot be synced keeps it
}

}  // namespace

FileReplacement::~FileReplacement() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

HRESULT FileReplacement::Begin(const std::string& target) {
  target_ = ResolveLink(target);
  struct stat existing {};
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryName(target_);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_.Reset(fd);
      temporary_ = std::move(name);
      if (exists) ::fchmod(fd, existing.st_mode & 07777);
      return S_OK;
    }
    if (errno != EEXIST) {
      const int error = errno;
      return error == ENOENT ? STG_E_PATHNOTFOUND
                             : StorageErrorFromErrno(error, FileAction::kWrite);
    }
  }
  return STG_E_WRITEFAULT;
}

HRESULT FileReplacement::Finish(bool mayReplace) {
  // Everything that may fail for want of memory comes before the rename: once the file is
  // replaced, the commit has happened and must say so.
  const std::string folder = FolderOf(target_);
  if (::fsync(fd_.Get()) != 0) return StorageErrorFromErrno(errno, FileAction::kWrite);
  if (!fd_.Close()) return StorageErrorFromErrno(errno, FileAction::kWrite);
  int renamed = mayReplace ? ::rename(temporary_.c_str(), target_.c_str())
                           : ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(),
                                         RENAME_NOREPLACE);
  if (renamed != 0 && !mayReplace && errno == EINVAL) {
    // A file system without RENAME_NOREPLACE: a hard link fails just the same when the
    // target exists.
    renamed = ::link(temporary_.c_str(), target_.c_str());
    if (renamed == 0) ::unlink(temporary_.c_str());
  }
  if (renamed != 0)
    return errno == EEXIST ? STG_E_FILEALREADYEXISTS
                           : StorageErrorFromErrno(errno, FileAction::kWrite);
  temporary_.clear();
  SyncFolder(folder);
  return S_OK;
}

HRESULT CheckReplaceable(const std::string& target, bool mayReplace) {
  const std::string resolved = ResolveLink(target);
  const std::string folder = FolderOf(resolved);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    const int error = errno;
    return error == ENOENT ? STG_E_PATHNOTFOUND : StorageErrorFromErrno(error, FileAction::kOpen);
  }
  if (!S_ISDIR(st.st_mode)) return STG_E_PATHNOTFOUND;
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return STG_E_ACCESSDENIED;
  if (::stat(resolved.c_str(), &st) != 0) {
    const int error = errno;
    return error == ENOENT ? S_OK : StorageErrorFromErrno(error, FileAction::kOpen);
  }
  if (S_ISDIR(st.st_mode) || !S_ISREG(st.st_mode)) return STG_E_ACCESSDENIED;
  if (!mayReplace) return STG_E_FILEALREADYEXISTS;
  if (::faccessat(AT_FDCWD, resolved.c_str(), W_OK, AT_EACCESS) != 0) return STG_E_ACCESSDENIED;
  return S_OK;
}

}  // namespace platform::storage
