/*
 * Presents a stretch of length_ bytes of another stream as a read-only stream of its own.
 * position_ counts from the start of that stretch and has to move in step with the underlying
 * stream, which Read and Seek take care of; CopyTo reads through the view itself. Nobody else may
 * move the underlying stream while the view is in use. Afterwards LoadRecord uses the view's
 * position or base to skip whatever the object left unread.
 */
#include "record_view.h"

#include "stream_util.h"

#include <algorithm>
#include <vector>

namespace obcore {

RecordView::RecordView(IStream* underlying, uint32_t length, LONG documentVersion, ULONG depth)
    : underlying_(underlying), length_(length), version_(documentVersion), depth_(depth) {
  // base_ is meaningful only when this succeeds; otherwise the view can only be read forwards.
  seekable_ = StreamPosition(underlying, &base_);
}

HRESULT RecordView::Read(void* buffer, ULONG size, ULONG* read) {
  if (read) *read = 0;
  if (!buffer && size) return STG_E_INVALIDPOINTER;
  // position_ never exceeds length_, so the subtraction cannot wrap. With length 100 and position
  // 90, a request for 20 bytes reads 10 and returns S_FALSE.
  ULONG allowed = std::min<ULONG>(size, length_ - position_);
  if (allowed == 0) return size ? S_FALSE : S_OK;
  ULONG got = 0;
  HRESULT hr = underlying_->Read(buffer, allowed, &got);
  // Keeps position_ within length_ even if the underlying stream reports more than was asked for.
  got = std::min(got, allowed);
  position_ += got;
  if (read) *read = got;
  // Checked after position_ has advanced, because bytes delivered before a failure have been
  // consumed all the same.
  if (FAILED(hr)) return hr;
  return got < size ? S_FALSE : S_OK;
}

HRESULT RecordView::Write(const void*, ULONG, ULONG* written) {
  if (written) *written = 0;
  return STG_E_ACCESSDENIED;
}

HRESULT RecordView::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
  int64_t from = 0;
  switch (origin) {
    case STREAM_SEEK_SET: from = 0; break;
    case STREAM_SEEK_CUR: from = position_; break;
    case STREAM_SEEK_END: from = length_; break;
    default: return STG_E_INVALIDFUNCTION;
  }
  // Both operands are well inside int64 range apart from an extreme `move`.
  if (move.QuadPart > int64_t(length_) || move.QuadPart < -int64_t(length_))
    return STG_E_INVALIDFUNCTION;
  int64_t target = from + move.QuadPart;
  if (target < 0 || target > int64_t(length_)) return STG_E_INVALIDFUNCTION;
  // A seek to the current position succeeds even without seek support, so a zero move from
  // STREAM_SEEK_CUR can still ask where the view stands.
  if (uint32_t(target) != position_) {
    if (!seekable_) return STG_E_INVALIDFUNCTION;
    HRESULT hr = SeekTo(underlying_.get(), base_ + uint64_t(target));
    if (FAILED(hr)) return hr;
    position_ = uint32_t(target);
  }
  if (newPosition) newPosition->QuadPart = position_;
  return S_OK;
}

HRESULT RecordView::SetSize(ULARGE_INTEGER) { return STG_E_ACCESSDENIED; }

HRESULT RecordView::CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                           ULARGE_INTEGER* written) {
  if (read) read->QuadPart = 0;
  if (written) written->QuadPart = 0;
  if (!target) return STG_E_INVALIDPOINTER;
  uint64_t want = std::min<uint64_t>(size.QuadPart, length_ - position_);
  try {
    std::vector<uint8_t> chunk(std::min<uint64_t>(want, 64 * 1024));
    uint64_t done = 0;
    while (done < want) {
      ULONG step = ULONG(std::min<uint64_t>(want - done, chunk.size()));
      ULONG got = 0;
      HRESULT hr = ReadExact(this, chunk.data(), step, &got);
      if (read) read->QuadPart += got;
      ULONG put = 0;
      // Bytes obtained before a failed read are still passed on, so the target receives what was
      // consumed; a write error takes precedence over the read error.
      HRESULT wr = got ? WriteExact(target, chunk.data(), got, &put) : S_OK;
      if (written) written->QuadPart += put;
      if (FAILED(wr)) return wr;
      if (FAILED(hr)) return hr;
      done += got;
    }
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT RecordView::Commit(DWORD) { return S_OK; }
HRESULT RecordView::Revert() { return S_OK; }
HRESULT RecordView::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
  return STG_E_INVALIDFUNCTION;
}
HRESULT RecordView::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
  return STG_E_INVALIDFUNCTION;
}

HRESULT RecordView::Stat(STATSTG* stat, DWORD) {
  if (!stat) return STG_E_INVALIDPOINTER;
  *stat = STATSTG{};
  stat->type = STGTY_STREAM;
  // The record's length, not the size of the underlying stream.
  stat->cbSize.QuadPart = length_;
  return S_OK;
}

// A second view would share the underlying stream's position; loaders have no need of it.
HRESULT RecordView::Clone(IStream** copy) {
  if (copy) *copy = nullptr;
  return E_NOTIMPL;
}

HRESULT RecordView::SetVersion(LONG documentVersion) {
  version_ = documentVersion;
  return S_OK;
}

HRESULT RecordView::GetVersion(LONG* documentVersion) {
  if (!documentVersion) return E_POINTER;
  *documentVersion = version_;
  return S_OK;
}

}  // namespace obcore
