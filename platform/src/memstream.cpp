// An in-memory IStream over a growable byte vector. Clones share the bytes and keep
// their own position; the bytes are locked only once they are shared (memstream.h).
#include "platform/memstream.h"

#include "platform/com_object.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

using platform::ComObject;

// Chunk used when copying into another stream, which may share these very bytes.
constexpr std::size_t kCopyChunk = 64 * 1024;

struct SharedBytes {
  std::mutex mutex;
  // Set for good by the first Clone, before the clone exists: every thread that can reach
  // the bytes through a second stream object sees it, and from then on locks.
  std::atomic<bool> shared{false};
  std::vector<BYTE> bytes;
};

// Runs body on the bytes: under their mutex once they are shared, directly while only
// one stream object reaches them (that object is used by one thread at a time).
template <class Body>
auto WithBytes(SharedBytes& shared, Body&& body) {
  if (!shared.shared.load(std::memory_order_acquire)) return body(shared.bytes);
  std::lock_guard lock(shared.mutex);
  return body(shared.bytes);
}

// Grows the bytes to size (new bytes zero); out of line, so that the reads and writes
// within the bytes stay short.
[[gnu::noinline]] HRESULT Grow(std::vector<BYTE>& bytes, uint64_t size) noexcept {
  if (size > bytes.max_size()) return STG_E_MEDIUMFULL;
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return STG_E_MEDIUMFULL;
  }
  return S_OK;
}

class MemoryStream final : public ComObject<IStream> {
 public:
  explicit MemoryStream(std::shared_ptr<SharedBytes> shared, uint64_t position = 0)
      : shared_(std::move(shared)), position_(position) {}

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    if (read) *read = 0;
    if (!buffer) return STG_E_INVALIDPOINTER;
    const ULONG n = WithBytes(*shared_, [&](const std::vector<BYTE>& bytes) noexcept {
      const ULONG count = position_ >= bytes.size()
                              ? 0
                              : ULONG(std::min<uint64_t>(size, bytes.size() - position_));
      if (count) std::memcpy(buffer, bytes.data() + position_, count);
      return count;
    });
    position_ += n;
    if (read) *read = n;
    return S_OK;
  }

  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    if (written) *written = 0;
    if (!buffer) return STG_E_INVALIDPOINTER;
    const uint64_t end = position_ + size;  // position_ < 2^63, so this cannot wrap
    const HRESULT hr = WithBytes(*shared_, [&](std::vector<BYTE>& bytes) noexcept {
      if (end > bytes.size()) {
        const HRESULT grown = Grow(bytes, end);
        if (FAILED(grown)) return grown;
      }
      if (size) std::memcpy(bytes.data() + position_, buffer, size);
      return S_OK;
    });
    if (FAILED(hr)) return hr;
    position_ = end;
    if (written) *written = size;
    return S_OK;
  }

  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
    int64_t base = 0;
    switch (origin) {
      case STREAM_SEEK_SET: break;
      case STREAM_SEEK_CUR: base = int64_t(position_); break;
      case STREAM_SEEK_END:
        base = WithBytes(*shared_, [](const std::vector<BYTE>& bytes) noexcept {
          return int64_t(bytes.size());
        });
        break;
      default: return STG_E_INVALIDFUNCTION;
    }
    int64_t target;
    if (__builtin_add_overflow(base, move.QuadPart, &target) || target < 0)
      return STG_E_INVALIDFUNCTION;
    position_ = uint64_t(target);
    if (newPosition) newPosition->QuadPart = position_;
    return S_OK;
  }

  HRESULT SetSize(ULARGE_INTEGER newSize) override {
    return WithBytes(*shared_, [&](std::vector<BYTE>& bytes) noexcept {
      if (newSize.QuadPart > bytes.max_size()) return STG_E_MEDIUMFULL;
      try {
        bytes.resize(newSize.QuadPart);
      } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
      } catch (...) {
        return STG_E_MEDIUMFULL;
      }
      return S_OK;
    });
  }

  HRESULT CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                 ULARGE_INTEGER* written) override {
    if (read) read->QuadPart = 0;
    if (written) written->QuadPart = 0;
    if (!target) return STG_E_INVALIDPOINTER;
    try {
      std::vector<BYTE> chunk;
      uint64_t left = size.QuadPart;
      while (left > 0) {
        chunk.resize(std::min<uint64_t>(left, kCopyChunk));
        ULONG got = 0;
        Read(chunk.data(), ULONG(chunk.size()), &got);
        if (got == 0) break;
        if (read) read->QuadPart += got;
        ULONG put = 0;
        const HRESULT hr = target->Write(chunk.data(), got, &put);
        if (written) written->QuadPart += put;
        if (FAILED(hr)) return hr;
        left -= got;
      }
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }

  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

  HRESULT Stat(STATSTG* stat, DWORD flags) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    if (flags != STATFLAG_DEFAULT && flags != STATFLAG_NONAME) return STG_E_INVALIDFLAG;
    std::memset(stat, 0, sizeof *stat);
    stat->pwcsName = nullptr;  // a memory stream has no name
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = WithBytes(*shared_, [](const std::vector<BYTE>& bytes) noexcept {
      return uint64_t(bytes.size());
    });
    return S_OK;
  }

  HRESULT Clone(IStream** copy) override {
    if (!copy) return STG_E_INVALIDPOINTER;
    shared_->shared.store(true, std::memory_order_release);
    *copy = new (std::nothrow) MemoryStream(shared_, position_);
    return *copy ? S_OK : E_OUTOFMEMORY;
  }

 private:
  std::shared_ptr<SharedBytes> shared_;
  uint64_t position_;  // may lie past the end; a write there fills the gap with zeros
};

}  // namespace

HRESULT CreateMemoryStreamOnBytes(const void* bytes, std::size_t size, IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  if (size && !bytes) return E_INVALIDARG;
  try {
    auto shared = std::make_shared<SharedBytes>();
    if (size) {
      const auto* first = static_cast<const BYTE*>(bytes);
      shared->bytes.assign(first, first + size);
    }
    *stream = new MemoryStream(std::move(shared));
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT CreateMemoryStream(IStream** stream) { return CreateMemoryStreamOnBytes(nullptr, 0, stream); }
