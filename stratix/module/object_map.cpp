/*
 * Creates the class factories when the map is constructed, but puts off the lookup table and
 * singleton list until the first lookup or unload query. Both go through BuildIfNeeded, after
 * which the built state is read without the lock.
 */
#include "module/object_map.h"


namespace stratix {

ObjectMap::Factories::Factories(ObjectMapEntry* mapEntries) : entries(mapEntries) {
  // adopt takes over the reference a new factory starts with, so none is added.
  for (ObjectMapEntry* entry = entries; !entry->IsEnd(); ++entry, ++count)
    if (entry->makeFactory) entry->factory = ComPtr<IClassFactory>::adopt(entry->makeFactory());
}

ObjectMap::Factories::~Factories() {
  // Overwriting an entry with an empty one drops its factory, last entry first.
  for (std::size_t i = count; i-- > 0;) entries[i] = ObjectMapEntry{};
}

ObjectMap::ObjectMap(ObjectMapEntry* entries) : factories_(entries) {}

void ObjectMap::BuildIfNeeded() {
  if (!built_.load(std::memory_order_acquire)) Build();
}

void ObjectMap::Build() {
  ObAutoLock lock(lock_);
  // Another thread may have finished building while this one waited for the lock.
  if (built_.load(std::memory_order_acquire)) return;

  std::size_t singletonCount = 0;
  for (const ObjectMapEntry& entry : *this) singletonCount += entry.singleton ? 1 : 0;
  // If an allocation threw in an earlier attempt, built_ is still false and the list may be partly
  // filled, so it starts afresh.
  singletons_.clear();
  singletons_.reserve(singletonCount);

  const std::size_t count = factories_.count;
  hashing_ = count > kScanLimit;
  table_ = hashing_ ? std::make_unique<ClassLookupTable>(count) : nullptr;
  for (ObjectMapEntry& entry : *this) {
    if (entry.singleton) singletons_.push_back(&entry);
    if (hashing_ && entry.IsClass()) table_->Add(&entry);
  }

  std::atomic_thread_fence(std::memory_order_seq_cst);
  // Stored last: a thread that reads true with acquire also sees the finished table and list.
  built_.store(true, std::memory_order_release);
}

const ObjectMapEntry* ObjectMap::Find(REFCLSID clsid) {
  BuildIfNeeded();
  if (hashing_) return table_->Find(clsid);
  for (const ObjectMapEntry& entry : *this)
    if (entry.IsClass() && *entry.clsid == clsid) return &entry;
  return nullptr;
}

HRESULT ObjectMap::GetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  const ObjectMapEntry* entry = Find(clsid);
  // Not a refusal: a host asks every class provider in turn, and "not mine" is the usual
  // answer, so it records no error object.
  if (!entry || !entry->factory) return CLASS_E_CLASSNOTAVAILABLE;
  return entry->factory->QueryInterface(iid, out);
}

HRESULT ObjectMap::CanUnloadNow() {
  BuildIfNeeded();
  // Thread instances are released before the object count is read, so the answer reflects what is
  // left afterwards.
  for (ObjectMapEntry* entry : singletons_)
    if (ComPtr<ISingleton> singleton = entry->factory.query<ISingleton>())
      singleton->ReleaseThreadInstance();
  return ModuleObjectCount() < 1 ? S_OK : S_FALSE;
}

}  // namespace stratix
