// The per-thread instances of a singleton class factory: 17 buckets keyed by the thread
// identifier shifted right by 4 bits, each bucket's chain in ascending key order.
#pragma once

#include "platform/com.h"

#include <memory>
#include <vector>

namespace stratix {

// One thread's instance: holds the factory's reference on the object (through its
// internal unknown) and the object's reference count when it was created.
struct InstanceRecord {
  ComPtr<IUnknown> instance;
  ULONG countAtCreation = 0;

  // True when nothing but this record holds the object.
  bool OnlyRecordHoldsIt() const;
};

class ThreadInstanceTable {
 public:
  static constexpr DWORD kBucketCount = 17;

  struct Node {
    DWORD threadId = 0;
    std::unique_ptr<InstanceRecord> record;
    std::unique_ptr<Node> next;
    DWORD key = 0;
  };

  static constexpr DWORD KeyOf(DWORD threadId) { return threadId >> 4; }
  static constexpr DWORD BucketOf(DWORD key) { return key % kBucketCount; }

  ThreadInstanceTable() = default;
  ThreadInstanceTable(const ThreadInstanceTable&) = delete;
  ThreadInstanceTable& operator=(const ThreadInstanceTable&) = delete;
  // Frees every node and record without releasing the recorded instances (see
  // ~SingletonInstances).
  ~ThreadInstanceTable();

  // The record of threadId, or null.
  InstanceRecord* Find(DWORD threadId);
  // Links a node made by the caller (its threadId and record set; its key is filled in)
  // after every node with a smaller or equal key. Allocates nothing.
  void Insert(std::unique_ptr<Node> node);
  // Unlinks threadId's node and hands back its record; null when there is none.
  std::unique_ptr<InstanceRecord> Remove(DWORD threadId);

  DWORD Count() const { return count_; }
  // The thread identifiers of a bucket's chain, in chain order.
  std::vector<DWORD> ChainThreads(DWORD bucket) const;

 private:
  // The link that holds threadId's node, or null.
  std::unique_ptr<Node>* Slot(DWORD threadId);

  std::unique_ptr<Node> buckets_[kBucketCount];
  DWORD count_ = 0;
};

}  // namespace stratix
