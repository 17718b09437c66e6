// Reads and writes go to the element's bytes under the document's lock. Positions may lie
// past the end: reading there gives nothing, writing fills the gap with zeros.
#include "storage/storage_stream.h"

#include "platform/com_object.h"
#include "storage/element_stat.h"
#include "storage/guarded_call.h"
#include "storage/storage_modes.h"

#include <vector>

namespace platform::storage {
namespace {

constexpr std::size_t kCopyChunk = 1 << 16;

// After construction, position_ is read and changed only inside Locked bodies, so the document's
// lock orders calls on one object as well as calls on its clones.
class StorageStream final : public platform::ComObject<IStream> {
 public:
  StorageStream(std::shared_ptr<ElementOpening> opening, DWORD mode, uint64_t position)
      : opening_(std::move(opening)), mode_(mode), position_(position) {}

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    // Zeroed first, so a call refused before it reaches the data still reports 0 bytes.
    if (read) *read = 0;
    if (!buffer && size) return STG_E_INVALIDPOINTER;
    return Locked(CanRead(mode_), [&] {
      std::size_t got = 0;
      HRESULT hr = Data().ReadAt(position_, buffer, size, &got);
      // Applied even when ReadAt fails, which keeps the position in step with the count reported
      // to the caller.
      position_ += got;
      if (read) *read = ULONG(got);
      return hr;
    });
  }

  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    if (written) *written = 0;
    if (!buffer && size) return STG_E_INVALIDPOINTER;
    return Locked(CanWrite(mode_), [&] {
      HRESULT hr = Data().WriteAt(position_, buffer, size);
      // A failed write leaves position_ where it was and the reported count at 0.
      if (FAILED(hr)) return hr;
      position_ += size;
      if (written) *written = size;
      return S_OK;
    });
  }

  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
    return Locked(true, [&] {
      int64_t base;
      switch (origin) {
        case STREAM_SEEK_SET: base = 0; break;
        case STREAM_SEEK_CUR: base = int64_t(position_); break;
        case STREAM_SEEK_END: base = int64_t(Data().Size()); break;
        default: return STG_E_INVALIDFUNCTION;
      }
      int64_t target;
      // The sum is checked in signed 64 bits. From position 10 a move of -11 gives -1, which is
      // refused, and position_ stays 10. A target past the end is accepted.
      if (__builtin_add_overflow(base, move.QuadPart, &target) || target < 0)
        return STG_E_INVALIDFUNCTION;
      position_ = uint64_t(target);
      if (newPosition) newPosition->QuadPart = position_;
      return S_OK;
    });
  }

  HRESULT SetSize(ULARGE_INTEGER size) override {
    // position_ is not adjusted, so after shrinking it may lie past the new end.
    return Locked(CanWrite(mode_), [&] { return Data().Resize(size.QuadPart); });
  }

  // In chunks, without the lock while the target writes: the target may be a stream of the
  // same storage.
  HRESULT CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                 ULARGE_INTEGER* written) override {
    if (read) read->QuadPart = 0;
    if (written) written->QuadPart = 0;
    if (!target) return STG_E_INVALIDPOINTER;
    return GuardedCall([&] {
      std::vector<uint8_t> chunk(kCopyChunk);
      for (uint64_t left = size.QuadPart; left > 0;) {
        ULONG got = 0;
        // For 70000 bytes the requests are 65536 and then 4464. The comparison is made before
        // narrowing to ULONG, so a very large size is not cut down to its low bits.
        HRESULT hr = Read(chunk.data(), ULONG(left < kCopyChunk ? left : kCopyChunk), &got);
        if (FAILED(hr)) return hr;
        // The source has ended. A copy shorter than `size` still succeeds, and the two counts tell
        // the caller how much was moved.
        if (got == 0) break;
        if (read) read->QuadPart += got;
        ULONG put = 0;
        hr = target->Write(chunk.data(), got, &put);
        // Added before the result is tested, so bytes the target took before failing are still
        // reported.
        if (written) written->QuadPart += put;
        if (FAILED(hr)) return hr;
        // Going on after a short write would leave a hole in the copy. The source position has
        // already moved past the whole chunk by now.
        if (put < got) return STG_E_MEDIUMFULL;
        left -= got;
      }
      return S_OK;
    });
  }

  // Stream bytes belong to the storage at once; its Commit is what reaches the file.
  HRESULT Commit(DWORD) override {
    // Does no work of its own, but going through Locked makes it report STG_E_REVERTED once the
    // storage is gone.
    return Locked(true, [] { return S_OK; });
  }
  HRESULT Revert() override {
    return Locked(true, [] { return S_OK; });
  }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    // Refused without consulting the document, so the answer is the same after a revert.
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }

  HRESULT Stat(STATSTG* stat, DWORD flags) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    return Locked(true, [&] {
      ElementStat s = StatOf(opening_->GetElement());
      // Reports the mode this stream object was opened with, replacing whatever StatOf supplied.
      s.mode = mode_;
      return FillStat(s, flags, stat);
    });
  }

  HRESULT Clone(IStream** copy) override {
    if (!copy) return STG_E_INVALIDPOINTER;
    *copy = nullptr;
    return Locked(true, [&] {
      *copy = new StorageStream(opening_, mode_, position_);
      return S_OK;
    });
  }

 private:
  StreamData& Data() { return *opening_->GetElement().data; }

  // Runs `body` under the document's lock, unless the storage is gone or the mode forbids it.
  template <class Body>
  HRESULT Locked(bool allowed, Body&& body) {
    return GuardedCall([&] {
      std::lock_guard lock(opening_->GetDocument().mutex);
      // Tested before the mode, so a forbidden write on a reverted storage gives STG_E_REVERTED
      // rather than STG_E_ACCESSDENIED. It must also come before `body`, which may reach for the
      // element.
      if (opening_->GetDocument().reverted) return STG_E_REVERTED;
      if (!allowed) return STG_E_ACCESSDENIED;
      return body();
    });
  }

  std::shared_ptr<ElementOpening> opening_;
  DWORD mode_;
  uint64_t position_;
};

}  // namespace

HRESULT CreateStorageStream(const std::shared_ptr<Document>& document, Element* element, DWORD mode,
                            IStream** out) {
  // Each call makes an opening of its own; only Clone shares one between stream objects.
  auto opening = std::make_shared<ElementOpening>(document, element);
  *out = new StorageStream(std::move(opening), mode, 0);
  return S_OK;
}

}  // namespace platform::storage
