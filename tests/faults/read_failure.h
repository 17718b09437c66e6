// Reads from files that fail on demand, for the fault tests' program: read_failure.cpp
// replaces pread and pread64 for the whole process (the platform's structured storage reads
// files through them). While a ReadFailure lives, the calling thread's reads are counted
// and the n-th one fails with EIO, or with `lasting`, every one from the n-th on (a file
// that cannot be read any more). Other threads, and the calling thread outside that
// window, read as usual.
#pragma once

#include <cstdint>

namespace faults_test {

class ReadFailure {
 public:
  // failAt 0: count only.
  explicit ReadFailure(uint64_t failAt, bool lasting = false);
  ~ReadFailure();
  ReadFailure(const ReadFailure&) = delete;
  ReadFailure& operator=(const ReadFailure&) = delete;

  // Reads asked for so far in the window, the failed ones included.
  uint64_t Count() const;
};

}  // namespace faults_test
