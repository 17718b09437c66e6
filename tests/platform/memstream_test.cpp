/*
 * Exercises an in-memory IStream purely through its COM interface: creation empty or from bytes,
 * reading, writing, seeking, resizing, copying, cloning, stat and reference counts. The helpers
 * wrap calls that have to succeed, and a failure in one is recorded without ending the test. The
 * stream position is state carried from step to step: read_all rewinds first and leaves the
 * position behind the bytes it read, so a position has to be checked before read_all runs on that
 * stream.
 */
#include "platform/memstream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

ComPtr<IStream> stream_with(const std::string& bytes) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateMemoryStreamOnBytes(bytes.data(), bytes.size(), stream.put()), S_OK);
  return stream;
}

// Reads with one call into a 1024-byte buffer, so a longer stream would come back cut off. The
// length is taken from the count and not from a terminator, which keeps embedded zeros.
std::string read_all(IStream* stream) {
  LARGE_INTEGER zero{0};
  EXPECT_EQ(stream->Seek(zero, STREAM_SEEK_SET, nullptr), S_OK);
  std::string out(1024, '\0');
  ULONG read = 0;
  EXPECT_EQ(stream->Read(out.data(), ULONG(out.size()), &read), S_OK);
  out.resize(read);
  return out;
}

uint64_t seek(IStream* stream, int64_t move, DWORD origin) {
  // Starts with all bits set, so a Seek that returns S_OK without storing a position fails the
  // caller's comparison.
  ULARGE_INTEGER position{~0ull};
  EXPECT_EQ(stream->Seek(LARGE_INTEGER{move}, origin, &position), S_OK);
  return position.QuadPart;
}

uint64_t size_of(IStream* stream) {
  STATSTG stat;
  EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  return stat.cbSize.QuadPart;
}

}  // namespace

TEST(MemoryStream, WriteReadAndShortRead) {
  ComPtr<IStream> stream;
  ASSERT_EQ(CreateMemoryStream(stream.put()), S_OK);
  ULONG written = 0;
  ASSERT_EQ(stream->Write("hello", 5, &written), S_OK);
  EXPECT_EQ(written, 5u);
  seek(stream.get(), 1, STREAM_SEEK_SET);
  // Zero-filled so that a terminator follows the four bytes read, which EXPECT_STREQ needs.
  char buffer[16] = {};
  ULONG read = 0;
  // Four bytes are left after offset 1. Asking for 16 still gives S_OK, so the count is what tells
  // a short read.
  ASSERT_EQ(stream->Read(buffer, sizeof buffer, &read), S_OK);
  EXPECT_EQ(read, 4u);
  EXPECT_STREQ(buffer, "ello");
  ASSERT_EQ(stream->Read(buffer, sizeof buffer, &read), S_OK);
  EXPECT_EQ(read, 0u);  // at the end
}

TEST(MemoryStream, NullBuffersAreRefused) {
  ComPtr<IStream> stream = stream_with("abc");
  // Nonzero at first, to show that the refused read resets it.
  ULONG count = 7;
  EXPECT_EQ(stream->Read(nullptr, 1, &count), STG_E_INVALIDPOINTER);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(stream->Write(nullptr, 1, nullptr), STG_E_INVALIDPOINTER);
  EXPECT_EQ(stream->Stat(nullptr, STATFLAG_NONAME), STG_E_INVALIDPOINTER);
  EXPECT_EQ(stream->Clone(nullptr), STG_E_INVALIDPOINTER);
  EXPECT_EQ(CreateMemoryStream(nullptr), E_POINTER);
  ComPtr<IStream> other;
  EXPECT_EQ(CreateMemoryStreamOnBytes(nullptr, 3, other.put()), E_INVALIDARG);
}

TEST(MemoryStream, SeekFromEachOrigin) {
  ComPtr<IStream> stream = stream_with("0123456789");
  EXPECT_EQ(seek(stream.get(), 4, STREAM_SEEK_SET), 4u);
  EXPECT_EQ(seek(stream.get(), -1, STREAM_SEEK_CUR), 3u);
  EXPECT_EQ(seek(stream.get(), -2, STREAM_SEEK_END), 8u);
  ULARGE_INTEGER position{};
  // With 10 bytes, 11 back from the end would be position -1.
  EXPECT_EQ(stream->Seek(LARGE_INTEGER{-11}, STREAM_SEEK_END, &position), STG_E_INVALIDFUNCTION);
  // Adding the size of 10 to INT64_MAX would overflow a signed 64-bit position.
  EXPECT_EQ(stream->Seek(LARGE_INTEGER{INT64_MAX}, STREAM_SEEK_END, &position), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, 3, &position), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(seek(stream.get(), 0, STREAM_SEEK_CUR), 8u);  // failed seeks did not move
}

TEST(MemoryStream, WritePastTheEndFillsWithZeros) {
  ComPtr<IStream> stream = stream_with("ab");
  // Position 4 is two past the end. The later write has to fill offsets 2 and 3 with zeros, which
  // makes 5 bytes.
  seek(stream.get(), 4, STREAM_SEEK_SET);
  ASSERT_EQ(stream->Write("z", 1, nullptr), S_OK);
  EXPECT_EQ(read_all(stream.get()), std::string("ab\0\0z", 5));
}

TEST(MemoryStream, SetSizeGrowsAndShrinks) {
  ComPtr<IStream> stream = stream_with("abcdef");
  ASSERT_EQ(stream->SetSize(ULARGE_INTEGER{3}), S_OK);
  EXPECT_EQ(size_of(stream.get()), 3u);
  EXPECT_EQ(read_all(stream.get()), "abc");
  // The two regained bytes have to be zeros, not the old "de" that shrinking cut off.
  ASSERT_EQ(stream->SetSize(ULARGE_INTEGER{5}), S_OK);
  EXPECT_EQ(read_all(stream.get()), std::string("abc\0\0", 5));
  EXPECT_NE(stream->SetSize(ULARGE_INTEGER{~0ull}), S_OK);
  EXPECT_EQ(size_of(stream.get()), 5u);
}

TEST(MemoryStream, CopyToMovesBothPositions) {
  ComPtr<IStream> source = stream_with("0123456789");
  ComPtr<IStream> target;
  ASSERT_EQ(CreateMemoryStream(target.put()), S_OK);
  seek(source.get(), 2, STREAM_SEEK_SET);
  ULARGE_INTEGER read{}, written{};
  ASSERT_EQ(source->CopyTo(target.get(), ULARGE_INTEGER{5}, &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, 5u);
  EXPECT_EQ(written.QuadPart, 5u);
  EXPECT_EQ(seek(source.get(), 0, STREAM_SEEK_CUR), 7u);
  EXPECT_EQ(read_all(target.get()), "23456");
  // The source stands at 7, so "789" is left. Position plus count would wrap round to 6 here, so
  // the limit cannot come from that sum.
  ASSERT_EQ(source->CopyTo(target.get(), ULARGE_INTEGER{~0ull}, &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, 3u);  // only what is left
  EXPECT_EQ(source->CopyTo(nullptr, ULARGE_INTEGER{1}, nullptr, nullptr), STG_E_INVALIDPOINTER);
}

TEST(MemoryStream, CopyToAClonedSelf) {
  ComPtr<IStream> stream = stream_with("abc");
  ComPtr<IStream> clone;
  ASSERT_EQ(stream->Clone(clone.put()), S_OK);
  // Stream and clone share their bytes, so this copy extends what it is reading: offsets 0 to 2
  // are appended at 3 to 5.
  seek(clone.get(), 0, STREAM_SEEK_END);
  ASSERT_EQ(stream->CopyTo(clone.get(), ULARGE_INTEGER{3}, nullptr, nullptr), S_OK);
  EXPECT_EQ(read_all(stream.get()), "abcabc");
}

TEST(MemoryStream, CloneSharesBytesWithItsOwnPosition) {
  ComPtr<IStream> stream = stream_with("abcdef");
  seek(stream.get(), 2, STREAM_SEEK_SET);
  ComPtr<IStream> clone;
  ASSERT_EQ(stream->Clone(clone.put()), S_OK);
  // A clone starts where its original stands, then moves alone: the write takes it to 4 while the
  // original stays at 2.
  EXPECT_EQ(seek(clone.get(), 0, STREAM_SEEK_CUR), 2u);
  ASSERT_EQ(clone->Write("XY", 2, nullptr), S_OK);
  EXPECT_EQ(seek(stream.get(), 0, STREAM_SEEK_CUR), 2u);
  stream.reset();  // the bytes live on in the clone
  EXPECT_EQ(read_all(clone.get()), "abXYef");
}

TEST(MemoryStream, StatAndTheRest) {
  ComPtr<IStream> stream = stream_with("abcd");
  STATSTG stat;
  // Filled with junk so that the checks below prove Stat sets these fields, the null name
  // included.
  std::memset(&stat, 0xAB, sizeof stat);
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_DEFAULT), S_OK);
  EXPECT_EQ(stat.type, STGTY_STREAM);
  EXPECT_EQ(stat.cbSize.QuadPart, 4u);
  EXPECT_EQ(stat.pwcsName, nullptr);
  EXPECT_EQ(stream->Stat(&stat, 7), STG_E_INVALIDFLAG);
  EXPECT_EQ(stream->Commit(STGC_DEFAULT), S_OK);
  EXPECT_EQ(stream->Revert(), S_OK);
  EXPECT_EQ(stream->LockRegion(ULARGE_INTEGER{0}, ULARGE_INTEGER{1}, 0), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(stream->UnlockRegion(ULARGE_INTEGER{0}, ULARGE_INTEGER{1}, 0), STG_E_INVALIDFUNCTION);
}

TEST(MemoryStream, AnswersItsInterfacesOnly) {
  ComPtr<IStream> stream = stream_with("");
  EXPECT_TRUE(stream.query<ISequentialStream>());
  EXPECT_TRUE(stream.query<IUnknown>());
  EXPECT_FALSE(stream.query<IPersistStream>());
  EXPECT_TRUE(com_same_object(stream.query<ISequentialStream>().get(), stream.get()));
  EXPECT_EQ(stream->QueryInterface(IID_IStream, nullptr), E_POINTER);
}

TEST(MemoryStream, ReferenceCounting) {
  IStream* raw = nullptr;
  ASSERT_EQ(CreateMemoryStream(&raw), S_OK);
  // The raw pointer owns the reference from creation, so the counts go from 1 to 2, back to 1,
  // then 0.
  EXPECT_EQ(raw->AddRef(), 2u);
  EXPECT_EQ(raw->Release(), 1u);
  EXPECT_EQ(raw->Release(), 0u);  // freed: the sanitizer build reports a leak otherwise
}
