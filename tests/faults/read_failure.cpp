// The process's positional reads, with a failure window for the calling thread
// (read_failure.h). The real functions are the next ones in the lookup order: the C
// library's, or the sanitizer runtime's in a sanitizer build (found with dlsym).
#include "read_failure.h"

#include <cerrno>
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

struct Window {
  bool open = false;
  uint64_t failAt = 0;
  bool lasting = false;
  uint64_t count = 0;
};
thread_local Window window;

// True when this read is to fail.
bool Refuse() {
  if (!window.open) return false;
  ++window.count;
  return window.failAt != 0 &&
         (window.count == window.failAt || (window.lasting && window.count > window.failAt));
}

using PreadFn = ssize_t (*)(int, void*, size_t, off_t);

template <const char* kName>
PreadFn Real() {
  static const PreadFn real = reinterpret_cast<PreadFn>(dlsym(RTLD_NEXT, kName));
  return real;
}
constexpr char kPread[] = "pread";
constexpr char kPread64[] = "pread64";

}  // namespace

namespace faults_test {

ReadFailure::ReadFailure(uint64_t failAt, bool lasting) { window = {true, failAt, lasting, 0}; }
ReadFailure::~ReadFailure() { window.open = false; }
uint64_t ReadFailure::Count() const { return window.count; }

}  // namespace faults_test

extern "C" {

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  if (Refuse()) {
    errno = EIO;
    return -1;
  }
  return Real<kPread>()(fd, buffer, count, offset);
}

ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) {
  if (Refuse()) {
    errno = EIO;
    return -1;
  }
  return Real<kPread64>()(fd, buffer, count, offset);
}

}  // extern "C"
