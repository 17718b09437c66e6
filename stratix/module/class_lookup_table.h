// Open-addressing table of a map's class entries, keyed by the first 32 bits (Data1) of
// the class identifier, with linear probing that wraps once past the last bucket.
#pragma once

#include "module/object_map_entry.h"

#include <cstddef>
#include <vector>

namespace stratix {

class ClassLookupTable {
 public:
  static constexpr double kMaxLoadFactor = 2.0;
  static constexpr std::size_t kMinBuckets = 16;

  // 2 ^ ceil(log2(2 * entryCount)), at least kMinBuckets.
  static std::size_t BucketCountFor(std::size_t entryCount);

  // Sized for entryCount entries; empty.
  explicit ClassLookupTable(std::size_t entryCount);

  // Places entry in the first empty bucket from its start bucket to the last, else in
  // the first empty one before the start bucket. False when every bucket is taken.
  bool Add(const ObjectMapEntry* entry);
  // The class entry with that identifier, or null; an empty bucket ends the probe.
  const ObjectMapEntry* Find(REFCLSID clsid) const;

  std::size_t BucketCount() const { return buckets_.size(); }
  std::size_t ElementCount() const { return elements_; }
  double Capacity() const { return capacity_; }
  const ObjectMapEntry* Bucket(std::size_t index) const { return buckets_.at(index); }

 private:
  std::size_t StartBucket(REFCLSID clsid) const { return clsid.Data1 & (buckets_.size() - 1); }

  std::vector<const ObjectMapEntry*> buckets_;
  double capacity_;
  std::size_t elements_ = 0;
};

}  // namespace stratix
