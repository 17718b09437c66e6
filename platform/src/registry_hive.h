// A hive file and its cached tree. The cache is re-read whenever the registry directory
// changes or the file on disk is not the one that was read (device, inode, size, mtime),
// so separate processes see each other's writes. Changes are written atomically: a temp
// file in the same directory (own descriptor, fsync), renamed over the hive, then the
// directory is fsynced. Writers hold an exclusive flock on the directory, so concurrent
// writers in other processes never lose each other's changes; under that lock a writer
// also removes the temporary files that killed writers left behind.
//
// Not thread-safe: the registry's one mutex guards every call.
#pragma once

#include "registry_tree.h"

#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>

namespace platform::registry {

// The registry directory the environment names now: STRATIX_REGISTRY_DIR, else
// $XDG_CONFIG_HOME/stratix/registry, else ~/.config/stratix/registry. Empty when none
// can be determined.
std::string RegistryDirectory();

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

  // Brings the cache up to date with the file in directory; on success root() is the
  // hive. ERROR_REGISTRY_CORRUPT when the file cannot be read or parsed.
  LONG Refresh(const std::string& directory);
  Key& Root() { return *root_; }

  // Applies change to the up-to-date hive under the directory lock and, when it reports
  // a change, writes the hive. A failed write discards the change.
  using Change = std::function<LONG(Key& root, bool& changed)>;
  LONG Modify(const std::string& directory, const Change& change);

 private:
  LONG Load(const std::string& path);
  LONG LoadFile(const std::string& path);
  LONG Write(int directoryFd, const std::string& directory);
  void Forget() { loaded_ = false; }

  std::string fileName_;
  std::string path_;  // file the cache was read from
  bool loaded_ = false;
  bool present_ = false;  // the file existed when read
  bool corrupt_ = false;
  FileStamp stamp_;
  std::unique_ptr<Key> root_ = std::make_unique<Key>();
  unsigned tempCounter_ = 0;
};

}  // namespace platform::registry
