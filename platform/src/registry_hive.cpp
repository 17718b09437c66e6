#include "registry_hive.h"

#include "registry_format.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform::registry {
namespace {

// Closes a file descriptor when it goes out of scope (which also drops a flock on it).
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  // Closes now, reporting whether the close succeeded.
  bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

std::string PasswdHome() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result ||
      !result->pw_dir)
    return std::string();
  return result->pw_dir;
}

FileStamp StampOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// Reads from offset to the end of the file, at most limit bytes.
bool ReadFrom(int fd, off_t offset, std::string& out, std::size_t limit) {
  char buffer[65536];
  while (true) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (out.size() + std::size_t(n) > limit) return false;
    out.append(buffer, std::size_t(n));
    offset += n;
  }
}

// Up to kHeaderSize leading bytes of the file.
std::string ReadHead(int fd) {
  std::string head;
  char buffer[kHeaderSize];
  while (head.size() < kHeaderSize) {
    const ssize_t n = ::pread(fd, buffer, kHeaderSize - head.size(), off_t(head.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    head.append(buffer, std::size_t(n));
  }
  return head;
}

// Temp files are named "." + hive file name + ".tmp-" + writer's pid + "-" + counter.
std::string TempPrefix(const std::string& fileName) { return "." + fileName + ".tmp-"; }

// The pid in a temp file's name after its prefix; 0 when there is none.
pid_t TempOwner(std::string_view rest) {
  const auto dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0) return 0;
  long long pid = 0;
  const auto result = std::from_chars(rest.data(), rest.data() + dash, pid);
  if (result.ec != std::errc() || result.ptr != rest.data() + dash || pid <= 0 ||
      pid != pid_t(pid))
    return 0;
  return pid_t(pid);
}

bool ProcessGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(std::size_t(n));
  }
  return true;
}

}  // namespace

std::string RegistryDirectory() {
  if (const char* dir = std::getenv("STRATIX_REGISTRY_DIR"); dir && *dir) return dir;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
    return std::string(config) + "/stratix/registry";
  const char* home = std::getenv("HOME");
  const std::string base = home && *home ? std::string(home) : PasswdHome();
  return base.empty() ? std::string() : base + "/.config/stratix/registry";
}

LONG DirectoryLock::Acquire(const std::string& directory, bool create,
                            std::unique_ptr<DirectoryLock>& lock) {
  lock.reset();
  if (directory.empty()) return ERROR_CANTWRITE;
  if (create) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) return ERROR_CANTWRITE;
  }
  FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0) return errno == ENOENT && !create ? ERROR_FILE_NOT_FOUND : ERROR_CANTWRITE;
  int locked;
  do {
    locked = flock(dir.Get(), LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) return ERROR_CANTWRITE;
  lock.reset(new DirectoryLock(dir.Release()));
  return ERROR_SUCCESS;
}

DirectoryLock::~DirectoryLock() { ::close(fd_); }  // drops the flock

void Hive::StartEmpty(const std::string& path) {
  root_ = std::make_unique<Key>();
  path_ = path;
  loaded_ = true;
  present_ = corrupt_ = false;
  generation_ = 0;
}

void Hive::Forget() {
  loaded_ = false;
  if (dirty_) lost_ = true;
  dirty_ = false;
}

LONG Hive::Refresh(const std::string& directory) {
  const std::string path = directory.empty() ? std::string() : directory + "/" + fileName_;
  if (dirty_) {
    if (path == path_) return ERROR_SUCCESS;
    Forget();  // the batch's directory is gone from under it: its changes cannot be written
  }
  if (path.empty()) {
    StartEmpty(path);
    return ERROR_SUCCESS;
  }
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      Forget();  // unreadable: try again next time
      return ERROR_REGISTRY_CORRUPT;
    }
    if (!loaded_ || path_ != path || present_ || corrupt_) StartEmpty(path);
    return ERROR_SUCCESS;
  }
  struct stat st {};
  if (fstat(fd.Get(), &st) != 0) {
    Forget();
    return ERROR_REGISTRY_CORRUPT;
  }
  const FileStamp stamp = StampOf(st);
  const bool sameFile = loaded_ && path_ == path && present_ && stamp_ == stamp;
  if (sameFile && corrupt_) return ERROR_REGISTRY_CORRUPT;
  if (sameFile && S_ISREG(st.st_mode) && HeaderGeneration(ReadHead(fd.Get())) == generation_)
    return ERROR_SUCCESS;
  path_ = path;
  return Load(fd.Get(), stamp);
}

// A read that runs out of memory leaves nothing cached: the next call reads the file anew
// instead of taking it for corrupt.
LONG Hive::Load(int fd, const FileStamp& stamp) {
  try {
    return LoadFile(fd, stamp);
  } catch (...) {
    Forget();
    throw;
  }
}

LONG Hive::LoadFile(int fd, const FileStamp& stamp) {
  root_ = std::make_unique<Key>();
  loaded_ = true;
  present_ = true;
  corrupt_ = true;  // until the file has been read and parsed
  stamp_ = stamp;
  generation_ = 0;
  struct stat st {};
  std::string text;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      std::size_t(st.st_size) > kMaxHiveFileSize || !ReadFrom(fd, 0, text, kMaxHiveFileSize))
    return ERROR_REGISTRY_CORRUPT;
  ParsedHive parsed = ParseHive(text);
  if (!parsed.root) return ERROR_REGISTRY_CORRUPT;
  root_ = std::move(parsed.root);
  generation_ = parsed.generation;
  corrupt_ = false;
  return ERROR_SUCCESS;
}

LONG Hive::Apply(const Change& change, bool& changed) {
  try {
    return change(*root_, changed);
  } catch (...) {
    Forget();  // the tree may be half changed
    throw;
  }
}

LONG Hive::Modify(const std::string& directory, const Change& change) {
  std::unique_ptr<DirectoryLock> lock;
  if (LONG result = DirectoryLock::Acquire(directory, true, lock); result != ERROR_SUCCESS)
    return result;
  if (LONG result = Refresh(directory); result != ERROR_SUCCESS) return result;
  bool changed = false;
  LONG result = Apply(change, changed);
  try {
    if (result == ERROR_SUCCESS && changed) result = Write(*lock, directory);
  } catch (...) {
    Forget();  // the changed tree never reached the file
    throw;
  }
  if (result != ERROR_SUCCESS && changed) Forget();  // the tree no longer matches the file
  return result;
}

LONG Hive::ModifyDeferred(const std::string& directory, const Change& change) {
  if (LONG result = Refresh(directory); result != ERROR_SUCCESS) return result;
  bool changed = false;
  const LONG result = Apply(change, changed);
  if (changed) {
    if (result == ERROR_SUCCESS) {
      dirty_ = true;
    } else {
      Forget();
    }
  }
  return result;
}

LONG Hive::Flush(const std::string& directory, const DirectoryLock& lock) {
  LONG result = ERROR_SUCCESS;
  if (dirty_) {
    try {
      result = Write(lock, directory);
    } catch (...) {
      result = ERROR_OUTOFMEMORY;
    }
    if (result != ERROR_SUCCESS) Forget();
  }
  if (lost_ && result == ERROR_SUCCESS) result = ERROR_CANTWRITE;
  dirty_ = lost_ = false;
  return result;
}

void Hive::RemoveStaleTempFiles(const std::string& directory) const {
  // A live writer holds the directory lock while its temp file exists, and so does the
  // caller: a temp file whose writer is gone was left by a writer killed before its rename.
  // Closed however the scan ends (the names below may run out of memory).
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), &::closedir);
  if (!dir) return;
  const std::string prefix = TempPrefix(fileName_);
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    const pid_t owner = TempOwner(name.substr(prefix.size()));
    if (owner > 0 && (owner == getpid() || ProcessGone(owner))) stale.emplace_back(name);
  }
  for (const std::string& name : stale) ::unlink((directory + "/" + name).c_str());
}

LONG Hive::Write(const DirectoryLock& lock, const std::string& directory) {
  const std::string text = SerializeHive(*root_, generation_ + 1);
  if (text.size() > kMaxHiveFileSize) return ERROR_CANTWRITE;  // it could not be read back
  RemoveStaleTempFiles(directory);
  std::string path = directory + "/" + fileName_;
  std::string temp;
  int raw = -1;
  for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
    temp = directory + "/" + TempPrefix(fileName_) + std::to_string(getpid()) + "-" +
           std::to_string(++tempCounter_);
    raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (raw < 0 && errno != EEXIST) break;
  }
  if (raw < 0) return ERROR_CANTWRITE;
  FileDescriptor fd(raw);
  struct stat st {};
  bool ok = WriteAll(fd.Get(), text) && fsync(fd.Get()) == 0 && fstat(fd.Get(), &st) == 0;
  ok = fd.Close() && ok;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return ERROR_CANTWRITE;
  }
  // Nothing after the rename may fail or allocate: the change has landed, so the call must
  // say so (the path is moved, not copied).
  stamp_ = StampOf(st);
  generation_ += 1;
  path_ = std::move(path);
  loaded_ = present_ = true;
  corrupt_ = dirty_ = false;
  // The rename is only durable once the directory entry is on disk.
  return fsync(lock.Descriptor()) == 0 ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

}  // namespace platform::registry
