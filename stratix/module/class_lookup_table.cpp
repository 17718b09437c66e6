/*
 * Places class entries in a power-of-two bucket array and finds them by the same probe walk, so
 * Add and Find must step alike.
 */
#include "module/class_lookup_table.h"

#include <algorithm>

namespace stratix {

std::size_t ClassLookupTable::BucketCountFor(std::size_t entryCount) {
  // Doubling from the minimum keeps the count a power of two, as StartBucket's mask needs. Ten
  // entries want at least 20 buckets and get 32, so at most half of them fill and a failed Find
  // meets an empty one.
  std::size_t buckets = kMinBuckets;
  while (buckets < 2 * entryCount) buckets *= 2;
  return buckets;
}

ClassLookupTable::ClassLookupTable(std::size_t entryCount)
    : buckets_(BucketCountFor(entryCount), nullptr),
      capacity_(std::max(static_cast<double>(entryCount), buckets_.size() / 2.0)) {}

bool ClassLookupTable::Add(const ObjectMapEntry* entry) {
  ++elements_;
  const std::size_t start = StartBucket(*entry->clsid);
  const std::size_t count = buckets_.size();
  for (std::size_t step = 0; step < count; ++step) {
    const std::size_t index = (start + step) % count;
    if (!buckets_[index]) {
      buckets_[index] = entry;
      return true;
    }
  }
  return false;
}

const ObjectMapEntry* ClassLookupTable::Find(REFCLSID clsid) const {
  const std::size_t start = StartBucket(clsid);
  const std::size_t count = buckets_.size();
  for (std::size_t step = 0; step < count; ++step) {
    const ObjectMapEntry* entry = buckets_[(start + step) % count];
    if (!entry) return nullptr;
    if (*entry->clsid == clsid) return entry;
  }
  return nullptr;
}

}  // namespace stratix
