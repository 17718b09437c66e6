#include "registry_hive.h"

#include "registry_format.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string_view>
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

bool ReadAll(int fd, std::string& out, std::size_t limit) {
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (out.size() + std::size_t(n) > limit) return false;
    out.append(buffer, std::size_t(n));
  }
}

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

// The name of the hive's temporary files before their process id and counter.
std::string TemporaryPrefix(const std::string& fileName) { return "." + fileName + ".tmp-"; }

// Temporary files of the hive that a writer killed before its rename left behind. Writers
// make them only while they hold the directory lock, so under that lock none is in use.
void RemoveLeftTemporaries(int directoryFd, const std::string& fileName) {
  const std::string prefix = TemporaryPrefix(fileName);
  const int fd = ::dup(directoryFd);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return;
  }
  std::vector<std::string> left;
  while (const dirent* entry = ::readdir(dir))
    if (std::string_view(entry->d_name).starts_with(prefix)) left.emplace_back(entry->d_name);
  ::closedir(dir);
  for (const std::string& name : left) ::unlinkat(directoryFd, name.c_str(), 0);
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

LONG Hive::Refresh(const std::string& directory) {
  const std::string path = directory.empty() ? std::string() : directory + "/" + fileName_;
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) {
    if (!path.empty() && errno != ENOENT && errno != ENOTDIR) {
      Forget();  // unreadable: try again next time
      return ERROR_REGISTRY_CORRUPT;
    }
    if (!loaded_ || path_ != path || present_ || corrupt_) {
      root_ = std::make_unique<Key>();
      path_ = path;
      loaded_ = true;
      present_ = corrupt_ = false;
    }
    return ERROR_SUCCESS;
  }
  if (!(loaded_ && path_ == path && present_ && stamp_ == StampOf(st))) return Load(path);
  return corrupt_ ? ERROR_REGISTRY_CORRUPT : ERROR_SUCCESS;
}

// A read that runs out of memory leaves nothing cached: the next call reads the file anew
// instead of taking it for corrupt.
LONG Hive::Load(const std::string& path) {
  try {
    return LoadFile(path);
  } catch (...) {
    Forget();
    throw;
  }
}

LONG Hive::LoadFile(const std::string& path) {
  root_ = std::make_unique<Key>();
  path_ = path;
  loaded_ = true;
  present_ = true;
  corrupt_ = true;  // until the file has been read and parsed
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (fd.Get() < 0) {
    if (errno == ENOENT) {  // removed since stat: an empty hive
      present_ = corrupt_ = false;
      return ERROR_SUCCESS;
    }
    Forget();
    return ERROR_REGISTRY_CORRUPT;
  }
  if (fstat(fd.Get(), &st) != 0) {
    Forget();
    return ERROR_REGISTRY_CORRUPT;
  }
  stamp_ = StampOf(st);
  std::string text;
  if (!S_ISREG(st.st_mode) || std::size_t(st.st_size) > kMaxHiveFileSize ||
      !ReadAll(fd.Get(), text, kMaxHiveFileSize))
    return ERROR_REGISTRY_CORRUPT;
  auto root = ParseHive(text);
  if (!root) return ERROR_REGISTRY_CORRUPT;
  root_ = std::move(root);
  corrupt_ = false;
  return ERROR_SUCCESS;
}

LONG Hive::Modify(const std::string& directory, const Change& change) {
  if (directory.empty()) return ERROR_CANTWRITE;
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) return ERROR_CANTWRITE;
  FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0 || flock(dir.Get(), LOCK_EX) != 0) return ERROR_CANTWRITE;
  if (LONG result = Refresh(directory); result != ERROR_SUCCESS) return result;
  RemoveLeftTemporaries(dir.Get(), fileName_);
  bool changed = false;
  LONG result = ERROR_SUCCESS;
  try {
    result = change(*root_, changed);
    if (result == ERROR_SUCCESS && changed) result = Write(dir.Get(), directory);
  } catch (...) {
    Forget();
    throw;
  }
  if (result != ERROR_SUCCESS && changed) Forget();  // the tree no longer matches the file
  return result;
}

LONG Hive::Write(int directoryFd, const std::string& directory) {
  const std::string text = SerializeHive(*root_);
  if (text.size() > kMaxHiveFileSize) return ERROR_CANTWRITE;  // it could not be read back
  const std::string path = directory + "/" + fileName_;
  std::string temp;
  int raw = -1;
  for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
    temp = directory + "/" + TemporaryPrefix(fileName_) + std::to_string(getpid()) + "-" +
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
  stamp_ = StampOf(st);
  path_ = path;
  loaded_ = present_ = true;
  corrupt_ = false;
  // The rename is only durable once the directory entry is on disk.
  return fsync(directoryFd) == 0 ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

}  // namespace platform::registry
