// A read-only view of one object record's data: an IStream that forwards to the
// underlying stream but never reads or seeks past the record's end. Objects loaded by
// LoadObject see only this view, so a faulty or hostile loader cannot run into the
// records that follow.
#pragma once

#include "com_object.h"

#include "stratix/host/geometry.h"

// How deeply a record view lies inside other records: an object loading from a view that
// loads records of its own passes the view on, so the depth travels with the stream.
PLATFORM_INTERFACE(IRecordNesting, IUnknown, "2018ED0A-C396-4615-A851-3B64730299BD") {
  virtual ULONG GetDepth() = 0;
};

namespace obcore {

class RecordView final : public ComObject<IStream, IObjectStreamVersion, IRecordNesting> {
 public:
  // `underlying` is positioned at the start of the record's data, `length` bytes long;
  // `depth` counts the records it lies in, itself included.
  RecordView(IStream* underlying, uint32_t length, LONG documentVersion, ULONG depth);

  // Bytes between the record's start and the view's position.
  uint32_t Position() const { return position_; }
  uint32_t Length() const { return length_; }
  bool Seekable() const { return seekable_; }
  uint64_t Base() const { return base_; }

  // ISequentialStream
  HRESULT Read(void* buffer, ULONG size, ULONG* read) override;
  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override;
  // IStream
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
  HRESULT SetSize(ULARGE_INTEGER newSize) override;
  HRESULT CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                 ULARGE_INTEGER* written) override;
  HRESULT Commit(DWORD flags) override;
  HRESULT Revert() override;
  HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lockType) override;
  HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD lockType) override;
  HRESULT Stat(STATSTG* stat, DWORD flags) override;
  HRESULT Clone(IStream** copy) override;
  // IObjectStreamVersion: the document version of the stream the record lies in.
  HRESULT SetVersion(LONG documentVersion) override;
  HRESULT GetVersion(LONG* documentVersion) override;
  // IRecordNesting
  ULONG GetDepth() override { return depth_; }

 private:
  ComPtr<IStream> underlying_;
  uint32_t length_;
  uint32_t position_ = 0;
  uint64_t base_ = 0;
  bool seekable_ = false;
  LONG version_;
  ULONG depth_;
};

}  // namespace obcore
