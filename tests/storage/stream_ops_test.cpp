// IStream over a storage stream: positions, sizes, Stat, clones, copies, access and the
// storage's release.
#include "storage_support.h"

#include "platform/kernel.h"

namespace storage_test {
namespace {

// Gives each test a transacted storage "ops.stg" with one empty, exclusively opened stream.
// Members are destroyed in reverse order, so the stream goes before its storage, and both go
// before the base class's scratch folder.
class StreamOps : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    ASSERT_EQ(StgCreateDocfile(Wide(File("ops.stg")).c_str(), kSaveMode, 0, storage_.put()), S_OK);
    stream_ = NewStream(storage_.get(), u"Stream");
    ASSERT_TRUE(stream_);
  }
  uint64_t Seek(int64_t move, DWORD origin, HRESULT expected = S_OK) {
    // Starts at all ones, so a call that succeeds without reporting a position cannot pass for
    // position 0.
    ULARGE_INTEGER at{~0ull};
    EXPECT_EQ(stream_->Seek(LARGE_INTEGER{move}, origin, &at), expected);
    return at.QuadPart;
  }
  ComPtr<IStorage> storage_;
  ComPtr<IStream> stream_;
};

TEST_F(StreamOps, SeekFromEachOrigin) {
  WriteAllBytes(stream_.get(), Pattern(100, 1));
  EXPECT_EQ(Seek(10, STREAM_SEEK_SET), 10u);
  EXPECT_EQ(Seek(5, STREAM_SEEK_CUR), 15u);
  // With 100 bytes in the stream, 20 back from the end is 80, and 50 beyond it is 150.
  EXPECT_EQ(Seek(-20, STREAM_SEEK_END), 80u);
  EXPECT_EQ(Seek(50, STREAM_SEEK_END), 150u);  // past the end is allowed
  // From 150 this would land on -1, before the start.
  Seek(-151, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION);
  // The origins are numbered 0 to 2, so 3 names none of them.
  Seek(0, 3, STG_E_INVALIDFUNCTION);
  // 150 plus INT64_MAX does not fit a signed 64-bit position.
  Seek(INT64_MAX, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION);
  EXPECT_EQ(stream_->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, nullptr), S_OK);
  EXPECT_EQ(Seek(0, STREAM_SEEK_CUR), 150u);  // failed seeks left the position
  uint8_t byte = 0;
  // The nonzero start shows that Read itself stores the 0: reading past the end succeeds with no
  // bytes.
  ULONG read = 7;
  EXPECT_EQ(stream_->Read(&byte, 1, &read), S_OK);
  EXPECT_EQ(read, 0u);
}

TEST_F(StreamOps, WritingPastTheEndFillsTheGapWithZeros) {
  WriteAllBytes(stream_.get(), ByteVector(10, 0xAA));
  // The stream ends at 10, so one byte written at 5000 makes it 5001 long, with zeros expected
  // from 10 to 4999.
  Seek(5000, STREAM_SEEK_SET);
  const uint8_t tail = 0x55;
  ASSERT_EQ(stream_->Write(&tail, 1, nullptr), S_OK);
  ByteVector expected(5001, 0);
  std::fill(expected.begin(), expected.begin() + 10, 0xAA);
  expected.back() = 0x55;
  EXPECT_TRUE(ReadAllBytes(stream_.get()) == expected);
}

TEST_F(StreamOps, SetSizeShrinksAndGrowsWithZeros) {
  WriteAllBytes(stream_.get(), Pattern(6000, 3));
  ASSERT_EQ(stream_->SetSize(ULARGE_INTEGER{100}), S_OK);
  ASSERT_EQ(stream_->SetSize(ULARGE_INTEGER{200}), S_OK);
  ByteVector expected = Pattern(6000, 3);
  // Cutting to 100 before growing to 200 drops the pattern from bytes 100 to 199; the stream must
  // likewise show zeros there and not its old contents.
  expected.resize(100);
  expected.resize(200, 0);
  EXPECT_TRUE(ReadAllBytes(stream_.get()) == expected);
  EXPECT_EQ(stream_->SetSize(ULARGE_INTEGER{kStorageMaxStreamSize + 1}), STG_E_MEDIUMFULL);
  // Seeking to the size limit is not what fails; the one-byte write from there would make the
  // stream one byte too long.
  Seek(int64_t(kStorageMaxStreamSize), STREAM_SEEK_SET);
  const uint8_t byte = 1;
  EXPECT_EQ(stream_->Write(&byte, 1, nullptr), STG_E_MEDIUMFULL);
}

TEST_F(StreamOps, StatReportsNameSizeTypeAndMode) {
  WriteAllBytes(stream_.get(), Pattern(321, 4));
  STATSTG stat{};
  ASSERT_EQ(stream_->Stat(&stat, STATFLAG_DEFAULT), S_OK);
  EXPECT_EQ(std::u16string(stat.pwcsName), u"Stream");
  EXPECT_EQ(stat.type, STGTY_STREAM);
  EXPECT_EQ(stat.cbSize.QuadPart, 321u);
  // Stat reports the mode that NewStream created the stream with.
  EXPECT_EQ(stat.grfMode, kNewStreamMode);
  // The name that Stat returns belongs to the caller, who frees it.
  CoTaskMemFree(stat.pwcsName);
  EXPECT_EQ(stream_->Stat(&stat, STATFLAG_NOOPEN), STG_E_INVALIDFLAG);
  EXPECT_EQ(stream_->Stat(nullptr, STATFLAG_NONAME), STG_E_INVALIDPOINTER);
}

TEST_F(StreamOps, ClonesShareTheBytesAndKeepTheirOwnPosition) {
  WriteAllBytes(stream_.get(), Pattern(3000, 5));
  Seek(1000, STREAM_SEEK_SET);
  ComPtr<IStream> clone;
  ASSERT_EQ(stream_->Clone(clone.put()), S_OK);
  ULARGE_INTEGER at{};
  // Moving by 0 from the current position only asks where the clone stands: it starts at the
  // original's 1000.
  ASSERT_EQ(clone->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &at), S_OK);
  EXPECT_EQ(at.QuadPart, 1000u);
  const ByteVector patch(10, 0xEE);
  ASSERT_EQ(clone->Write(patch.data(), ULONG(patch.size()), nullptr), S_OK);
  // The ten bytes written through the clone moved only the clone's position, while the bytes
  // themselves show up in the original below.
  EXPECT_EQ(Seek(0, STREAM_SEEK_CUR), 1000u);
  ByteVector expected = Pattern(3000, 5);
  std::fill(expected.begin() + 1000, expected.begin() + 1010, 0xEE);
  EXPECT_TRUE(ReadAllBytes(stream_.get()) == expected);
  // The clone holds the stream open.
  stream_ = nullptr;
  ComPtr<IStream> again;
  // Streams are opened exclusively, so the name stays locked until the last clone is gone.
  EXPECT_EQ(storage_->OpenStream(u"Stream", nullptr, kReadStreamMode, 0, again.put()),
            STG_E_ACCESSDENIED);
  clone = nullptr;
  EXPECT_EQ(storage_->OpenStream(u"Stream", nullptr, kReadStreamMode, 0, again.put()), S_OK);
}

TEST_F(StreamOps, CopyToAnotherStreamOfTheSameStorage) {
  WriteAllBytes(stream_.get(), Pattern(200000, 6));
  Seek(100, STREAM_SEEK_SET);
  ComPtr<IStream> target = NewStream(storage_.get(), u"Copy");
  ULARGE_INTEGER read{}, written{};
  ASSERT_EQ(stream_->CopyTo(target.get(), ULARGE_INTEGER{150000}, &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, 150000u);
  EXPECT_EQ(written.QuadPart, 150000u);
  const ByteVector all = Pattern(200000, 6);
  // The copy starts at the source's position, so the target holds source bytes 100 to 150099.
  EXPECT_TRUE(ReadAllBytes(target.get()) == ByteVector(all.begin() + 100, all.begin() + 150100));
  // Asking for more than is left copies what is left.
  ASSERT_EQ(stream_->CopyTo(target.get(), ULARGE_INTEGER{~0ull}, &read, nullptr), S_OK);
  // The first copy left the source at 150100, so 49900 bytes remain.
  EXPECT_EQ(read.QuadPart, 200000u - 150100u);
}

TEST_F(StreamOps, AccessFollowsTheModes) {
  WriteAllBytes(stream_.get(), Pattern(10, 7));
  // The creating stream is exclusive and has to be released before the same name can be opened in
  // another mode.
  stream_ = nullptr;
  ComPtr<IStream> readOnly;
  ASSERT_EQ(storage_->OpenStream(u"Stream", nullptr, kReadStreamMode, 0, readOnly.put()), S_OK);
  const uint8_t byte = 1;
  ULONG written = 9;
  EXPECT_EQ(readOnly->Write(&byte, 1, &written), STG_E_ACCESSDENIED);
  // The count must be reset from 9 to 0 even though the write is refused.
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(readOnly->SetSize(ULARGE_INTEGER{0}), STG_E_ACCESSDENIED);
  // Releases the exclusive read-only stream so that the write-only open below can succeed.
  readOnly = nullptr;
  ComPtr<IStream> writeOnly;
  ASSERT_EQ(storage_->OpenStream(u"Stream", nullptr, STGM_SHARE_EXCLUSIVE | STGM_WRITE, 0,
                                 writeOnly.put()),
            S_OK);
  uint8_t buffer[4];
  EXPECT_EQ(writeOnly->Read(buffer, 4, nullptr), STG_E_ACCESSDENIED);
  // This call is wrong twice, with a null buffer and no read access; the pointer error is the one
  // expected.
  EXPECT_EQ(writeOnly->Read(nullptr, 4, nullptr), STG_E_INVALIDPOINTER);
  // Region locking is expected to be refused as unsupported, whereas Commit and Revert on a stream
  // succeed.
  EXPECT_EQ(writeOnly->LockRegion(ULARGE_INTEGER{0}, ULARGE_INTEGER{1}, 0), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(writeOnly->UnlockRegion(ULARGE_INTEGER{0}, ULARGE_INTEGER{1}, 0),
            STG_E_INVALIDFUNCTION);
  EXPECT_EQ(writeOnly->Commit(STGC_DEFAULT), S_OK);
  EXPECT_EQ(writeOnly->Revert(), S_OK);
}

TEST_F(StreamOps, StreamsOfAReleasedStorageAreReverted) {
  WriteAllBytes(stream_.get(), Pattern(10, 8));
  // Drops the storage while the test still holds the stream. The stream object stays valid to
  // call, but every operation tried below must answer STG_E_REVERTED.
  storage_ = nullptr;
  uint8_t buffer[4];
  EXPECT_EQ(stream_->Read(buffer, 4, nullptr), STG_E_REVERTED);
  EXPECT_EQ(stream_->Write(buffer, 4, nullptr), STG_E_REVERTED);
  EXPECT_EQ(stream_->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), STG_E_REVERTED);
  STATSTG stat{};
  EXPECT_EQ(stream_->Stat(&stat, STATFLAG_NONAME), STG_E_REVERTED);
  ComPtr<IStream> clone;
  EXPECT_EQ(stream_->Clone(clone.put()), STG_E_REVERTED);
}

}  // namespace
}  // namespace storage_test
