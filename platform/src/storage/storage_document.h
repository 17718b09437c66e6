// The element tree a root storage stands for, shared with its nested storages, streams and
// enumerators. One lock guards the whole document; every object takes it for each call.
#pragma once

#include "platform/com.h"
#include "storage/element_names.h"
#include "storage/stream_data.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform::storage {

struct Element {
  std::u16string name;
  DWORD type = STGTY_STREAM;  // STGTY_STREAM or STGTY_STORAGE (the root is a storage)
  CLSID clsid = GUID_NULL;
  DWORD stateBits = 0;
  FILETIME created{};
  FILETIME modified{};
  std::shared_ptr<StreamData> data;  // streams
  // Storages: the children by key (NameKey), so in the format's order. Elements are never
  // removed while the document lives, so objects may keep pointers to them.
  std::map<std::u16string, std::unique_ptr<Element>, KeyOrder> children;
  uint32_t openings = 0;  // streams opened on the element and not yet released

  // The child named `name` (any case), or null.
  Element* Find(std::u16string_view name) const;
};

struct Document {
  // Recursive: an object released while the lock is held (a half-made stream on a failed
  // open) takes it again to give back its opening.
  std::recursive_mutex mutex;
  Element root;
  bool writable = false;
  // Set when the root storage is released: what is left of the document answers
  // STG_E_REVERTED.
  bool reverted = false;
  std::u16string path;         // as the caller gave it (the root's Stat name)
  std::string fileSystemPath;  // where Commit writes
  bool mayReplace = false;     // Commit may replace a file that exists at the path
};

}  // namespace platform::storage
