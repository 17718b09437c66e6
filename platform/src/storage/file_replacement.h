// A new version of a file, written beside it and put in its place in one step: a temporary
// file in the same folder, synced, renamed over the target, the folder synced. Until Finish
// succeeds the target is untouched; the temporary file goes with the object when it is not
// finished.
#pragma once

#include "storage/file_io.h"

#include <string>

namespace platform::storage {

class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  // Creates the temporary file beside `target` (a symbolic link is followed, so the link
  // stays and its file is replaced). It takes the target's permissions when the target
  // exists.
  HRESULT Begin(const std::string& target);
  int Fd() const { return fd_.Get(); }
  // Syncs, closes and renames over the target. mayReplace false: a file that appeared at the
  // target meanwhile stays, and the result is STG_E_FILEALREADYEXISTS.
  HRESULT Finish(bool mayReplace);

 private:
  std::string target_;
  std::string temporary_;
  UniqueFd fd_;
};

// Checks that a file may be created at `target` or replace it: the folder exists and may be
// written, the target is not a folder and, when it exists, may be written. Exists without
// mayReplace: STG_E_FILEALREADYEXISTS. Missing folder: STG_E_PATHNOTFOUND.
HRESULT CheckReplaceable(const std::string& target, bool mayReplace);

}  // namespace platform::storage
