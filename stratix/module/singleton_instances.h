// The thread-instance machinery of a singleton class factory, independent of the class:
// one critical section (spin count 3500) guarding a ThreadInstanceTable.
#pragma once

#include "platform/kernel.h"
#include "module/thread_instance_table.h"
#include "module/unknown.h"

namespace stratix {

class SingletonInstances {
 public:
  static constexpr DWORD kSpinCount = 3500;
  // Makes a new, not aggregated object of the factory's class (count 1); may throw.
  using Create = Unknown* (*)();

  explicit SingletonInstances(Create create);
  // Releases the calling thread's instance if it is unused, then frees the table.
  ~SingletonInstances();
  SingletonInstances(const SingletonInstances&) = delete;
  SingletonInstances& operator=(const SingletonInstances&) = delete;

  // CreateInstance for the thread threadId: its instance queried for iid, made first
  // when the thread has none. The thread is a parameter so that tests can drive the
  // table with chosen identifiers; the factory passes GetCurrentThreadId().
  HRESULT CreateFor(DWORD threadId, IUnknown* outer, REFIID iid, void** out);
  // ReleaseThreadInstance for threadId: drops its instance when only the record holds it.
  HRESULT ReleaseFor(DWORD threadId);

  DWORD Count();
  std::vector<DWORD> ChainThreads(DWORD bucket);

 private:
  class Lock;
  HRESULT CreateNew(DWORD threadId, REFIID iid, void** out,
                    std::unique_ptr<InstanceRecord>& discarded);

  Create create_;
  CRITICAL_SECTION section_;
  ThreadInstanceTable table_;
};

}  // namespace stratix
