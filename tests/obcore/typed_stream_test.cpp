// Typed stream access: byte layout, exact counts, short transfers, document versions.
#include "obcore_support.h"

#include <limits>

namespace obcore_test {
namespace {

// The four writes go to one stream without a seek, so the test checks the layout of each type and
// also that values follow each other without padding.
TEST(TypedStream, WritesLittleEndianValuesByteForByte) {
  ComPtr<IStream> stream = MemoryStream();
  const SHORT s = -2;
  const LONG l[2] = {0x01020304, -1};
  const float f = 1.0f;
  const double d = -2.5;
  ULONG moved = 0;
  ASSERT_EQ(ObStreamWrite(stream.get(), &s, 2, &moved), S_OK);
  // The count belongs to one call and is not a running total: the next write reports 8, not 10.
  EXPECT_EQ(moved, 2u);
  ASSERT_EQ(ObStreamWrite(stream.get(), l, 8, &moved), S_OK);
  EXPECT_EQ(moved, 8u);
  ASSERT_EQ(ObStreamWrite(stream.get(), &f, 4, nullptr), S_OK);
  ASSERT_EQ(ObStreamWrite(stream.get(), &d, 8, nullptr), S_OK);
  // The image is 2 + 8 + 4 + 8 = 22 bytes. As integers, 1.0f is 0x3F800000 and -2.5 is
  // 0xC004000000000000, each stored with its lowest byte first.
  const Bytes expected = {0xFE, 0xFF,                                      // -2
                          0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF,  // two LONGs
                          0x00, 0x00, 0x80, 0x3F,                          // 1.0f
                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0}; // -2.5
  EXPECT_EQ(StreamBytes(stream.get()), expected);
}

TEST(TypedStream, ReadsBackWhatWasWritten) {
  ComPtr<IStream> stream = MemoryStream();
  const double values[3] = {1.5, -0.0, std::numeric_limits<double>::infinity()};
  const float colour[3] = {0.25f, 0.5f, 1.0f};
  ASSERT_EQ(ObStreamWrite(stream.get(), values, sizeof values, nullptr), S_OK);
  ASSERT_EQ(ObStreamWrite(stream.get(), colour, sizeof colour, nullptr), S_OK);
  // Writing left the position at the end, after 24 + 12 bytes, so without this seek the reads
  // would find nothing.
  ASSERT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
  double readValues[3] = {};
  float readColour[3] = {};
  ULONG moved = 0;
  ASSERT_EQ(ObStreamRead(stream.get(), readValues, sizeof readValues, &moved), S_OK);
  EXPECT_EQ(moved, sizeof readValues);
  ASSERT_EQ(ObStreamRead(stream.get(), readColour, sizeof readColour, nullptr), S_OK);
  // Bytes are compared rather than values because -0.0 == 0.0 holds, so a lost sign would pass an
  // ordinary comparison.
  EXPECT_EQ(0, std::memcmp(values, readValues, sizeof values));
  EXPECT_EQ(0, std::memcmp(colour, readColour, sizeof colour));
}

TEST(TypedStream, ShortReadIsEndOfFileWithTheBytesMoved) {
  ComPtr<IStream> stream = MemoryStream({1, 2, 3, 4, 5, 6});
  double value = 0;
  // 99 cannot be a correct count here, so the 6 below shows that the count is stored even when the
  // call fails.
  ULONG moved = 99;
  EXPECT_EQ(ObStreamRead(stream.get(), &value, 8, &moved), HRESULT_FROM_WIN32(ERROR_HANDLE_EOF));
  EXPECT_EQ(moved, 6u);
}

TEST(TypedStream, ShortWriteIsEndOfFileAndStreamFailuresPassThrough) {
  ComPtr<PipeStream> full = NewPipe();
  // The first LONG uses up the four bytes allowed. The second write must then return the stream's
  // own error code, not one made up by the typed layer.
  full->FailWritesAfter(4, STG_E_MEDIUMFULL);
  const LONG value = 7;
  EXPECT_EQ(ObStreamWrite(full.get(), &value, 4, nullptr), S_OK);
  EXPECT_EQ(ObStreamWrite(full.get(), &value, 4, nullptr), STG_E_MEDIUMFULL);
}

TEST(TypedStream, RejectsBadArguments) {
  ComPtr<IStream> stream = MemoryStream({0, 0, 0, 0, 0, 0, 0, 0});
  LONG l = 0;
  double d = 0;
  EXPECT_EQ(ObStreamRead(nullptr, &l, 4, nullptr), E_POINTER);
  EXPECT_EQ(ObStreamRead(stream.get(), static_cast<LONG*>(nullptr), 4, nullptr), E_POINTER);
  EXPECT_EQ(ObStreamWrite(nullptr, &d, 8, nullptr), E_POINTER);
  // Eight bytes are available, so only the size can be at fault: 6 is not a multiple of 8, just as
  // 3 below is not a multiple of 4.
  EXPECT_EQ(ObStreamRead(stream.get(), &d, 6, nullptr), E_INVALIDARG);  // not whole doubles
  EXPECT_EQ(ObStreamWrite(stream.get(), &l, 3, nullptr), E_INVALIDARG);
  // Checked after all the refused calls: arguments have to be tested before the stream is touched,
  // or a later read would start in the wrong place.
  EXPECT_EQ(StreamPosition(stream.get()), 0u);  // nothing was moved
}

TEST(TypedStream, RemainingBytes) {
  ComPtr<IStream> stream = MemoryStream(Bytes(10));
  EXPECT_EQ(ObStreamRemaining(stream.get()), 10);
  ASSERT_EQ(stream->Seek(LARGE_INTEGER{7}, STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(ObStreamRemaining(stream.get()), 3);
  // The pipe was given ten bytes and still answers -1, so callers must treat -1 as "not known" and
  // keep it apart from 0, which means nothing is left.
  EXPECT_EQ(ObStreamRemaining(NewPipe(Bytes(10)).get()), -1);
  EXPECT_EQ(ObStreamRemaining(nullptr), -1);
}

TEST(TypedStream, DocumentVersionComesFromTheObjectStream) {
  ComPtr<IStream> plain = MemoryStream();
  // A stream without version information counts as current, and so does a new object stream until
  // SetVersion is called on it.
  EXPECT_EQ(ObStreamGetDocumentVersion(plain.get()), zephraLumeoVersionCurrent);
  ComPtr<IObjectStream> stream = Make<IObjectStream>(CLSID_ObjectStream);
  ASSERT_EQ(stream->SetStream(plain.get()), S_OK);
  EXPECT_EQ(ObStreamGetDocumentVersion(stream.get()), zephraLumeoVersionCurrent);
  for (LONG version : {1, 2, 5}) {  // versions the table does not know are kept too
    ASSERT_EQ(stream.query<IObjectStreamVersion>()->SetVersion(version), S_OK);
    EXPECT_EQ(ObStreamGetDocumentVersion(stream.get()), version);
  }
}

TEST(TypedStream, SaveVersionTable) {
  // The table is indexed by document version minus one: version 3 reads table[2], which is 2.
  // Versions outside 1 to 4 have no entry and give -1.
  const SHORT table[4] = {1, 2, 2, 3};
  struct Case {
    LONG documentVersion;
    SHORT expected;
  };
  const Case cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {0, -1}, {5, -1}, {-3, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(ObStreamGetSaveVersion(c.documentVersion, 4, table), c.expected)
        << "document version " << c.documentVersion;
  // A missing table or a count of zero gives -1 even for version 1, which is otherwise valid.
  EXPECT_EQ(ObStreamGetSaveVersion(1, 4, nullptr), -1);
  EXPECT_EQ(ObStreamGetSaveVersion(1, 0, table), -1);
}

}  // namespace
}  // namespace obcore_test
