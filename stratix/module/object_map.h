// An object map: the classes of a module, their factories, the class lookup and the
// per-thread singletons. The module's own map is one instance (ModuleObjectMap());
// tests build others over entries of their own.
#pragma once

#include "obcore/obcore.h"
#include "module/class_lookup_table.h"
#include "module/object_map_entry.h"

#include <atomic>
#include <memory>
#include <vector>

namespace stratix {

class ObjectMap {
 public:
  // At most this many entries are scanned in order instead of being hashed.
  static constexpr std::size_t kScanLimit = 5;

  // entries: an array ended by ObjectMapEnd(); it must outlive the map. Makes each
  // class entry's factory, in map order.
  explicit ObjectMap(ObjectMapEntry* entries);
  // Frees the lookup table and the singleton list, then the lock, then releases the
  // factories last to first.
  ~ObjectMap() = default;
  ObjectMap(const ObjectMap&) = delete;
  ObjectMap& operator=(const ObjectMap&) = delete;

  // The factory of the class queried for iid; CLASS_E_CLASSNOTAVAILABLE (out untouched)
  // for an unknown class.
  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out);
  // Releases the calling thread's unused singletons; S_OK when the module object count
  // is below 1, otherwise S_FALSE.
  HRESULT CanUnloadNow();
  // The class entry for clsid, or null.
  const ObjectMapEntry* Find(REFCLSID clsid);

  // The entries up to (not including) the end entry: what registration walks.
  ObjectMapEntry* begin() const { return factories_.entries; }
  ObjectMapEntry* end() const { return factories_.entries + factories_.count; }

  // State of the lookup, for tests. Valid once a lookup has run.
  bool Hashing() const { return hashing_; }
  const ClassLookupTable* LookupTable() const { return table_.get(); }
  const std::vector<ObjectMapEntry*>& Singletons() const { return singletons_; }

 private:
  // Makes the factories at construction and releases them, last to first, at the end.
  struct Factories {
    explicit Factories(ObjectMapEntry* entries);
    ~Factories();
    ObjectMapEntry* entries;
    std::size_t count = 0;
  };

  void BuildIfNeeded();
  void Build();

  Factories factories_;
  ObCriticalSection lock_;
  std::atomic<bool> built_{false};
  bool hashing_ = false;
  // Destroyed in reverse order: the lookup table goes first, then the singleton list.
  std::vector<ObjectMapEntry*> singletons_;
  std::unique_ptr<ClassLookupTable> table_;
};

}  // namespace stratix
