#include "module/singleton_instances.h"

#include "module/class_factory.h"
#include "module/diagnostics.h"

#include <new>

namespace stratix {

// Holds the factory's critical section for one scope.
class SingletonInstances::Lock {
 public:
  explicit Lock(CRITICAL_SECTION& section) : section_(section) { EnterCriticalSection(&section_); }
  ~Lock() { LeaveCriticalSection(&section_); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  CRITICAL_SECTION& section_;
};

SingletonInstances::SingletonInstances(Create create) : create_(create) {
  InitializeCriticalSectionAndSpinCount(&section_, kSpinCount);
}

SingletonInstances::~SingletonInstances() {
  ReleaseFor(GetCurrentThreadId());
  DeleteCriticalSection(&section_);
  // table_ then frees the remaining nodes. Their instances (other threads', or this
  // thread's while still in use) are not released from here: an apartment object is not
  // destroyed on a thread other than its own.
}

HRESULT SingletonInstances::CreateFor(DWORD threadId, IUnknown* outer, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (outer)
    return Refuse(CLASS_E_NOAGGREGATION, {"ClassFactory", &IID_IClassFactory}, "CreateInstance",
                  "a per-thread singleton cannot be aggregated");

  // Declared before the lock, so a failed instance is destroyed after the lock is left.
  std::unique_ptr<InstanceRecord> discarded;
  Lock lock(section_);
  if (InstanceRecord* record = table_.Find(threadId))
    return record->instance->QueryInterface(iid, out);
  return CreateNew(threadId, iid, out, discarded);
}

// With the lock held: a new instance for threadId, recorded only when it answers iid;
// otherwise its record goes to discarded.
HRESULT SingletonInstances::CreateNew(DWORD threadId, REFIID iid, void** out,
                                      std::unique_ptr<InstanceRecord>& discarded) {
  // Everything that allocates comes first, so that a shortage inserts nothing.
  auto node = std::unique_ptr<ThreadInstanceTable::Node>(new (std::nothrow) ThreadInstanceTable::Node);
  auto record = std::unique_ptr<InstanceRecord>(new (std::nothrow) InstanceRecord);
  if (!node || !record) return E_OUTOFMEMORY;

  Unknown* object = nullptr;
  const HRESULT made = ConstructObject([&] { object = create_(); });
  if (FAILED(made)) return made;
  record->instance = ComPtr<IUnknown>::adopt(object->InnerUnknown());
  record->countAtCreation = object->RefCount();

  const HRESULT hr = record->instance->QueryInterface(iid, out);
  if (FAILED(hr)) {
    discarded = std::move(record);
    return hr;
  }
  node->threadId = threadId;
  node->record = std::move(record);
  table_.Insert(std::move(node));
  return hr;
}

HRESULT SingletonInstances::ReleaseFor(DWORD threadId) {
  // Declared before the lock, so the instance is destroyed after the lock is left.
  std::unique_ptr<InstanceRecord> released;
  Lock lock(section_);
  InstanceRecord* record = table_.Find(threadId);
  if (record && record->OnlyRecordHoldsIt()) released = table_.Remove(threadId);
  return S_OK;
}

DWORD SingletonInstances::Count() {
  Lock lock(section_);
  return table_.Count();
}

std::vector<DWORD> SingletonInstances::ChainThreads(DWORD bucket) {
  Lock lock(section_);
  return table_.ChainThreads(bucket);
}

}  // namespace stratix
