#include "streams.h"

#include "platform/kernel.h"
#include "platform/memstream.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test_support {

ComPtr<IStream> MemoryStream(const ByteVector& bytes, std::size_t count) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateMemoryStreamOnBytes(bytes.data(), std::min(count, bytes.size()), stream.put()),
            S_OK);
  return stream;
}

ByteVector StreamBytes(IStream* stream) {
  STATSTG stat{};
  EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  CoTaskMemFree(stat.pwcsName);
  ByteVector bytes(stat.cbSize.QuadPart);
  EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
  ULONG read = 0;
  if (!bytes.empty()) {
    EXPECT_EQ(stream->Read(bytes.data(), ULONG(bytes.size()), &read), S_OK);
  }
  EXPECT_EQ(read, bytes.size());
  return bytes;
}

uint64_t StreamPosition(IStream* stream) {
  ULARGE_INTEGER position{};
  EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &position), S_OK);
  return position.QuadPart;
}

}  // namespace test_support
