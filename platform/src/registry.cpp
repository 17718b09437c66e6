// The registry functions. Handles are heap objects naming a key by hive and path; they
// are validated against the set of live handles, so a closed or made-up handle gives
// ERROR_INVALID_HANDLE, and a handle whose key is gone gives ERROR_KEY_DELETED. Because a
// handle names its key by path, it stays valid across re-reads of the hive file.
//
// A batch belongs to the thread that began it: until it ends, other threads' calls wait,
// and the batch's changes stay in the cached hives, written once when it ends.
#include "platform/registry.h"

#include "registry_hive.h"

#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_set>

using namespace platform::registry;

struct HKEY__ {
  int hive;
  Path path;
};

namespace {

constexpr uintptr_t kClassesRoot = 0x80000000u;
constexpr uintptr_t kCurrentUser = 0x80000001u;

struct Batch {
  int depth = 0;  // nested batches of the owner
  std::thread::id owner;
  std::string directory;  // named when the batch began; later changes of the name wait
  std::unique_ptr<DirectoryLock> lock;  // taken at the start, or by the first change
};

struct Registry {
  std::mutex mutex;
  std::condition_variable batchEnded;
  Batch batch;
  Hive hives[2] = {Hive("HKEY_CLASSES_ROOT.reg"), Hive("HKEY_CURRENT_USER.reg")};
  std::unordered_set<const HKEY__*> handles;
};

// Never destroyed: keys may still be closed by other components' static destructors.
Registry& GlobalRegistry() {
  static Registry* state = new Registry;
  return *state;
}

// What a handle names; only valid while the registry mutex is held.
struct Target {
  Hive* hive;
  Path path;
};

LONG Resolve(Registry& r, HKEY key, Target& out) {
  const auto id = reinterpret_cast<uintptr_t>(key);
  if (id == kClassesRoot || id == kCurrentUser) {
    out = {&r.hives[id - kClassesRoot], {}};
    return ERROR_SUCCESS;
  }
  if (!r.handles.count(key)) return ERROR_INVALID_HANDLE;
  out = {&r.hives[key->hive], key->path};
  return ERROR_SUCCESS;
}

// The directory the registry works in now: a batch's own, else the environment's.
std::string Directory(const Registry& r) {
  return r.batch.depth > 0 ? r.batch.directory : RegistryDirectory();
}

// Resolves key and brings its hive up to date for reading; found is the key's node.
LONG OpenForReading(Registry& r, HKEY key, Target& target, Key*& found) {
  if (LONG result = Resolve(r, key, target); result != ERROR_SUCCESS) return result;
  if (LONG result = target.hive->Refresh(Directory(r)); result != ERROR_SUCCESS) return result;
  found = FindKey(target.hive->Root(), target.path);
  return found ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Applies change to hive: written at once, or kept for the end of the open batch. Where
// the directory does not exist, a change that would change nothing in an empty hive makes
// no directory.
LONG ModifyHive(Registry& r, Hive& hive, const Hive::Change& change) {
  const std::string directory = Directory(r);
  if (!r.batch.lock) {
    std::error_code ec;
    if (!directory.empty() && !std::filesystem::exists(directory, ec) && !ec) {
      Key empty;
      bool changed = false;
      const LONG result = change(empty, changed);
      if (!changed) return result;
    }
  }
  if (r.batch.depth == 0) return hive.Modify(directory, change);
  if (!r.batch.lock)
    if (LONG e = DirectoryLock::Acquire(directory, true, r.batch.lock); e != ERROR_SUCCESS)
      return e;
  return hive.ModifyDeferred(directory, change);
}

// Runs change on key's node under the hive's write protocol.
template <class F>
LONG ModifyKey(Registry& r, Target& target, F&& change) {
  return ModifyHive(r, *target.hive, [&](Key& root, bool& changed) -> LONG {
    Key* key = FindKey(root, target.path);
    if (!key) return ERROR_KEY_DELETED;
    return change(*key, changed);
  });
}

LONG NewHandle(Registry& r, const Target& target, Path path, HKEY* result) {
  auto* handle = new HKEY__{int(target.hive - r.hives), std::move(path)};
  try {
    r.handles.insert(handle);
  } catch (...) {
    delete handle;
    throw;
  }
  *result = handle;
  return ERROR_SUCCESS;
}

Path Joined(const Path& base, const Path& sub) {
  Path path = base;
  path.insert(path.end(), sub.begin(), sub.end());
  return path;
}

std::u16string NameOf(LPCWSTR name) { return name ? std::u16string(name) : std::u16string(); }

bool OwnsBatch(const Registry& r) { return r.batch.owner == std::this_thread::get_id(); }

// Runs body under the registry mutex, once no other thread's batch is open; no exception
// leaves the registry functions.
template <class F>
LONG Guarded(F&& body) {
  try {
    Registry& r = GlobalRegistry();
    std::unique_lock lock(r.mutex);
    r.batchEnded.wait(lock, [&] { return r.batch.depth == 0 || OwnsBatch(r); });
    return body(r);
  } catch (const std::bad_alloc&) {
    return ERROR_OUTOFMEMORY;
  } catch (...) {
    return ERROR_CANTWRITE;
  }
}

LONG CheckNewValue(DWORD type, const BYTE* data, DWORD size) {
  if (size > 0 && !data) return ERROR_INVALID_PARAMETER;
  if (type == REG_DWORD) return size == sizeof(DWORD) ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
  if (type == REG_SZ)
    return size % sizeof(char16_t) == 0 ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
  return ERROR_INVALID_PARAMETER;
}

// The stored form of a new value: REG_SZ text is cut at its first NUL and stored with one.
Value MakeValue(DWORD type, const BYTE* data, DWORD size) {
  Value value;
  value.type = type;
  if (type == REG_DWORD) {
    value.data.assign(data, data + size);
    return value;
  }
  std::u16string text(size / sizeof(char16_t), u'\0');
  if (size) std::memcpy(text.data(), data, size);
  if (auto nul = text.find(u'\0'); nul != std::u16string::npos) text.resize(nul);
  value.data = TextData(text);
  return value;
}

}  // namespace

HKEY PredefinedKey(uintptr_t id) { return reinterpret_cast<HKEY>(id); }

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, void*, HKEY* result,
                     DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  return Guarded([&](Registry& r) -> LONG {
    Target target;
    Key* base = nullptr;
    if (LONG e = OpenForReading(r, key, target, base); e != ERROR_SUCCESS) return e;
    auto sub = SplitPath(NameOf(subKey));
    if (!sub || target.path.size() + sub->size() > kMaxDepth) return ERROR_INVALID_PARAMETER;
    Path path = Joined(target.path, *sub);
    bool created = false;
    if (!FindKey(target.hive->Root(), path)) {
      LONG e = ModifyKey(r, target, [&](Key& node, bool& changed) -> LONG {
        created = false;
        Key* k = &node;
        for (const auto& name : *sub) {
          auto& child = k->children[name];
          if (!child) {
            child = std::make_unique<Key>();
            changed = created = true;
          }
          k = child.get();
        }
        return ERROR_SUCCESS;
      });
      if (e != ERROR_SUCCESS) return e;
    }
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return NewHandle(r, target, std::move(path), result);
  });
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  return Guarded([&](Registry& r) -> LONG {
    Target target;
    Key* base = nullptr;
    if (LONG e = OpenForReading(r, key, target, base); e != ERROR_SUCCESS) return e;
    auto sub = SplitPath(NameOf(subKey));
    if (!sub) return ERROR_FILE_NOT_FOUND;
    if (!FindKey(*base, *sub)) return ERROR_FILE_NOT_FOUND;
    return NewHandle(r, target, Joined(target.path, *sub), result);
  });
}

LONG RegCloseKey(HKEY key) {
  return Guarded([&](Registry& r) -> LONG {
    const auto id = reinterpret_cast<uintptr_t>(key);
    if (id == kClassesRoot || id == kCurrentUser) return ERROR_SUCCESS;
    if (!r.handles.erase(key)) return ERROR_INVALID_HANDLE;
    delete key;
    return ERROR_SUCCESS;
  });
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize) {
  if (data && !dataSize) return ERROR_INVALID_PARAMETER;
  return Guarded([&](Registry& r) -> LONG {
    Target target;
    Key* node = nullptr;
    if (LONG e = OpenForReading(r, key, target, node); e != ERROR_SUCCESS) return e;
    auto it = node->values.find(NameOf(name));
    if (it == node->values.end()) return ERROR_FILE_NOT_FOUND;
    const Value& value = it->second;
    const auto size = static_cast<DWORD>(value.data.size());
    if (type) *type = value.type;
    if (!data) {
      if (dataSize) *dataSize = size;
      return ERROR_SUCCESS;
    }
    const DWORD room = *dataSize;
    *dataSize = size;
    if (room < size) return ERROR_MORE_DATA;
    std::memcpy(data, value.data.data(), size);
    return ERROR_SUCCESS;
  });
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  if (LONG e = CheckNewValue(type, data, dataSize); e != ERROR_SUCCESS) return e;
  const std::u16string valueName = NameOf(name);
  if (valueName.size() > kMaxValueNameLength) return ERROR_INVALID_PARAMETER;
  return Guarded([&](Registry& r) -> LONG {
    Target target;
    if (LONG e = Resolve(r, key, target); e != ERROR_SUCCESS) return e;
    Value value = MakeValue(type, data, dataSize);
    if (value.data.size() > (kMaxTextLength + 1) * sizeof(char16_t)) return ERROR_INVALID_PARAMETER;
    return ModifyKey(r, target, [&](Key& node, bool& changed) -> LONG {
      auto [it, inserted] = node.values.try_emplace(valueName);
      if (inserted || it->second.type != value.type || it->second.data != value.data) {
        it->second = std::move(value);
        changed = true;
      }
      return ERROR_SUCCESS;
    });
  });
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name) {
  return Guarded([&](Registry& r) -> LONG {
    Target target;
    if (LONG e = Resolve(r, key, target); e != ERROR_SUCCESS) return e;
    return ModifyKey(r, target, [&](Key& node, bool& changed) -> LONG {
      auto it = node.values.find(NameOf(name));
      if (it == node.values.end()) return ERROR_FILE_NOT_FOUND;
      node.values.erase(it);
      changed = true;
      return ERROR_SUCCESS;
    });
  });
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD*, LPWSTR keyClass,
                   DWORD* classLength, FILETIME* lastWrite) {
  if (!name || !nameLength) return ERROR_INVALID_PARAMETER;
  return Guarded([&](Registry& r) -> LONG {
    Target target;
    Key* node = nullptr;
    if (LONG e = OpenForReading(r, key, target, node); e != ERROR_SUCCESS) return e;
    if (index >= node->children.size()) return ERROR_NO_MORE_ITEMS;
    const std::u16string& childName = std::next(node->children.begin(), index)->first;
    const auto length = static_cast<DWORD>(childName.size());
    if (*nameLength <= length) {
      *nameLength = length;  // characters needed, without the NUL
      return ERROR_MORE_DATA;
    }
    std::memcpy(name, childName.data(), length * sizeof(char16_t));
    name[length] = 0;
    *nameLength = length;
    if (keyClass && classLength && *classLength > 0) keyClass[0] = 0;  // keys have no class
    if (classLength) *classLength = 0;
    if (lastWrite) *lastWrite = FILETIME{0, 0};
    return ERROR_SUCCESS;
  });
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD*, DWORD* type,
                   BYTE* data, DWORD* dataSize) {
  if (!name || !nameLength || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  return Guarded([&](Registry& r) -> LONG {
    Target target;
    Key* node = nullptr;
    if (LONG e = OpenForReading(r, key, target, node); e != ERROR_SUCCESS) return e;
    if (index >= node->values.size()) return ERROR_NO_MORE_ITEMS;
    const auto& [valueName, value] = *std::next(node->values.begin(), index);
    const auto length = static_cast<DWORD>(valueName.size());
    if (*nameLength <= length) {
      *nameLength = length;
      return ERROR_MORE_DATA;
    }
    const auto size = static_cast<DWORD>(value.data.size());
    if (data && *dataSize < size) {
      *dataSize = size;
      return ERROR_MORE_DATA;
    }
    std::memcpy(name, valueName.data(), length * sizeof(char16_t));
    name[length] = 0;
    *nameLength = length;
    if (type) *type = value.type;
    if (data) std::memcpy(data, value.data.data(), size);
    if (dataSize) *dataSize = size;
    return ERROR_SUCCESS;
  });
}

namespace {

// Deletes key\subKey: when it has no sub-keys, or (tree) with everything below it. An
// empty subKey names key itself; with tree, everything below key goes and key stays.
LONG DeleteKey(HKEY key, std::u16string_view subKey, bool tree) {
  return Guarded([&](Registry& r) -> LONG {
    Target target;
    if (LONG e = Resolve(r, key, target); e != ERROR_SUCCESS) return e;
    auto sub = SplitPath(subKey);
    if (!sub) return ERROR_FILE_NOT_FOUND;
    const bool clear = tree && sub->empty();
    Path path = Joined(target.path, *sub);
    if (path.empty()) return ERROR_ACCESS_DENIED;  // a hive's root stays
    const std::u16string leaf = path.back();
    path.pop_back();
    return ModifyHive(r, *target.hive, [&](Key& root, bool& changed) -> LONG {
      Key* node = FindKey(root, target.path);
      if (!node) return ERROR_KEY_DELETED;
      if (clear) {
        changed = !node->values.empty() || !node->children.empty();
        node->values.clear();
        node->children.clear();
        return ERROR_SUCCESS;
      }
      Key* parentKey = FindKey(root, path);
      if (!parentKey) return ERROR_FILE_NOT_FOUND;
      auto it = parentKey->children.find(leaf);
      if (it == parentKey->children.end()) return ERROR_FILE_NOT_FOUND;
      if (!tree && !it->second->children.empty()) return ERROR_ACCESS_DENIED;
      parentKey->children.erase(it);
      changed = true;
      return ERROR_SUCCESS;
    });
  });
}

}  // namespace

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  return DeleteKey(key, subKey, false);
}

LONG RegDeleteTreeW(HKEY key, LPCWSTR subKey) {
  return DeleteKey(key, subKey ? std::u16string_view(subKey) : std::u16string_view(), true);
}

LONG RegBeginBatch() {
  return Guarded([&](Registry& r) -> LONG {
    if (r.batch.depth > 0) {
      ++r.batch.depth;
      return ERROR_SUCCESS;
    }
    r.batch.directory = RegistryDirectory();
    r.batch.owner = std::this_thread::get_id();
    r.batch.depth = 1;
    // Locked from the start when the directory exists, so that what the batch reads is
    // what it changes; otherwise the first change makes the directory and locks it.
    DirectoryLock::Acquire(r.batch.directory, false, r.batch.lock);
    return ERROR_SUCCESS;
  });
}

LONG RegEndBatch() {
  Registry& r = GlobalRegistry();
  std::unique_lock lock(r.mutex);
  if (r.batch.depth == 0 || !OwnsBatch(r)) return ERROR_INVALID_PARAMETER;
  if (--r.batch.depth > 0) return ERROR_SUCCESS;
  LONG result = ERROR_SUCCESS;
  // Without the lock the batch changed nothing (its first change takes the lock).
  if (r.batch.lock)
    for (Hive& hive : r.hives)
      if (LONG e = hive.Flush(r.batch.directory, *r.batch.lock); result == ERROR_SUCCESS)
        result = e;
  r.batch.lock.reset();
  r.batch.owner = std::thread::id();
  r.batch.directory.clear();
  lock.unlock();
  r.batchEnded.notify_all();
  return result;
}
