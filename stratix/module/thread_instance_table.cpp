/*
 * Keeps one record per thread in hashed chains sorted by key. Slot does the searching and returns
 * the link that owns the node, so Find can read through it and Remove can rewrite it, whether the
 * node is first in its chain or further on. Nothing here locks; SingletonInstances calls these
 * methods with its critical section held.
 */
#include "module/thread_instance_table.h"

#include "module/unknown.h"

namespace stratix {

// The baseline was taken before the first caller's query, so a reference still held since then
// makes the counts differ: baseline 1 with one interface held outside reads 2, giving false.
// FromInner casts without checking, so instance must be an object's internal unknown.
bool InstanceRecord::OnlyRecordHoldsIt() const {
  return instance && Unknown::FromInner(instance.get())->RefCount() == countAtCreation;
}

ThreadInstanceTable::~ThreadInstanceTable() {
  for (auto& head : buckets_) {
    // Unlink iteratively so that a long chain cannot exhaust the stack.
    std::unique_ptr<Node> node = std::move(head);
    while (node) {
      // Without detach, freeing the record would release the instance on whichever thread destroys
      // the table.
      if (node->record) (void)node->record->instance.detach();
      node = std::move(node->next);
    }
  }
}

std::unique_ptr<ThreadInstanceTable::Node>* ThreadInstanceTable::Slot(DWORD threadId) {
  const DWORD key = KeyOf(threadId);
  std::unique_ptr<Node>* link = &buckets_[BucketOf(key)];
  // Equal keys must be walked through, since 16 neighbouring thread ids share one: 0x120 and 0x12C
  // both give key 0x12 (18), bucket 1. The first larger key ends the search.
  while (*link && (*link)->key <= key) {
    if ((*link)->key == key && (*link)->threadId == threadId) return link;
    link = &(*link)->next;
  }
  return nullptr;
}

InstanceRecord* ThreadInstanceTable::Find(DWORD threadId) {
  std::unique_ptr<Node>* link = Slot(threadId);
  return link ? (*link)->record.get() : nullptr;
}

// Duplicates are not checked: the caller must have found no node for this thread under the same
// lock. A second one would sit behind the first, hidden from Find.
void ThreadInstanceTable::Insert(std::unique_ptr<Node> node) {
  node->key = KeyOf(node->threadId);
  std::unique_ptr<Node>* link = &buckets_[BucketOf(node->key)];
  while (*link && (*link)->key <= node->key) link = &(*link)->next;
  node->next = std::move(*link);
  *link = std::move(node);
  ++count_;
}

std::unique_ptr<InstanceRecord> ThreadInstanceTable::Remove(DWORD threadId) {
  std::unique_ptr<Node>* link = Slot(threadId);
  if (!link) return nullptr;
  // The node is taken out of the link first, so relinking its successor does not free it.
  std::unique_ptr<Node> node = std::move(*link);
  *link = std::move(node->next);
  --count_;
  return std::move(node->record);
}

std::vector<DWORD> ThreadInstanceTable::ChainThreads(DWORD bucket) const {
  std::vector<DWORD> ids;
  if (bucket >= kBucketCount) return ids;
  for (const Node* node = buckets_[bucket].get(); node; node = node->next.get())
    ids.push_back(node->threadId);
  return ids;
}

}  // namespace stratix
