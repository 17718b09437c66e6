// A hive file and its cached tree. The cache is re-read whenever the registry directory
// changes or the file on disk is not the one that was read: another device, inode, size,
// time or generation (the counter every write puts in the file, which tells two contents
// apart even when a file was replaced twice within one clock tick and kept the rest).
//
// Changes are written atomically: a temp file in the same directory (own descriptor,
// fsync), renamed over the hive, then the directory is fsynced. Writers hold the
// directory's lock from checking the file to the rename, so writers in other processes
// never lose each other's changes. A write also removes the temp files that writers which
// died before their rename left behind.
//
// Not thread-safe: the registry's one mutex guards every call.
#pragma once

#include "registry_tree.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>

namespace platform::registry {

// The registry directory the environment names now: STRATIX_REGISTRY_DIR, else
// $XDG_CONFIG_HOME/stratix/registry, else ~/.config/stratix/registry. Empty when none
// can be determined.
std::string RegistryDirectory();

// An exclusive flock on the registry directory, held by every writer of a hive in it
// (in any process) while it reads the file, changes it and renames the new file in.
class DirectoryLock {
 public:
  // Locks directory, creating it first when create is set. ERROR_FILE_NOT_FOUND when it
  // does not exist and create is clear; ERROR_CANTWRITE when it cannot be made or locked.
  static LONG Acquire(const std::string& directory, bool create,
                      std::unique_ptr<DirectoryLock>& lock);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  int Descriptor() const { return fd_; }

 private:
  explicit DirectoryLock(int fd) : fd_(fd) {}
  int fd_;
};

struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long mtimeSeconds = 0;
  long long mtimeNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

class Hive {
 public:
  explicit Hive(std::string fileName) : fileName_(std::move(fileName)) {}

  // Brings the cache up to date with the file in directory; on success Root() is the
  // hive. ERROR_REGISTRY_CORRUPT when the file cannot be read or parsed, or is of a later
  // format. A hive with changes not yet written (in a batch) is its own newest state.
  LONG Refresh(const std::string& directory);
  Key& Root() { return *root_; }

  // Applies change to the up-to-date hive under the directory lock and, when it reports
  // a change, writes the hive: one durable write. A failed write discards the change.
  using Change = std::function<LONG(Key& root, bool& changed)>;
  LONG Modify(const std::string& directory, const Change& change);
  // The same under a lock the caller holds for a batch of changes: the change stays in
  // the cache until Flush.
  LONG ModifyDeferred(const std::string& directory, const Change& change);
  // Writes the changes made since the last write, if any. ERROR_CANTWRITE when some of
  // them were lost (a change that failed half-way, a write that failed).
  LONG Flush(const std::string& directory, const DirectoryLock& lock);

 private:
  LONG Apply(const Change& change, bool& changed);
  LONG Load(int fd, const FileStamp& stamp);
  LONG LoadFile(int fd, const FileStamp& stamp);
  LONG Write(const DirectoryLock& lock, const std::string& directory);
  void RemoveStaleTempFiles(const std::string& directory) const;
  void StartEmpty(const std::string& path);
  void Forget();

  std::string fileName_;
  std::string path_;  // file the cache was read from
  bool loaded_ = false;
  bool present_ = false;  // the file existed when read
  bool corrupt_ = false;
  bool dirty_ = false;  // the cache holds changes of a batch not yet written
  bool lost_ = false;   // changes of the current batch were dropped
  FileStamp stamp_;
  std::uint64_t generation_ = 0;
  std::unique_ptr<Key> root_ = std::make_unique<Key>();
  unsigned tempCounter_ = 0;
};

}  // namespace platform::registry
