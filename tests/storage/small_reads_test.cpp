// Streams of a file read the way an object stream reads them, a few bytes at a time, through
// the blocks of the file the storage keeps: with many streams open at once, clones, seeks
// in every direction, reads of any size, sectors scattered over the file, the file replaced
// or cut short under an open storage. Every read gives the bytes the stream holds.
#include "cfb_builder.h"

#include <algorithm>
#include <random>
#include <unistd.h>

namespace storage_test {
namespace {

// Reads `size` bytes at `at` through Seek and Read, with the count Read reports.
ByteVector ReadAt(IStream* stream, uint64_t at, std::size_t size) {
  EXPECT_EQ(stream->Seek(LARGE_INTEGER{int64_t(at)}, STREAM_SEEK_SET, nullptr), S_OK);
  ByteVector bytes(size);
  ULONG read = 0;
  EXPECT_EQ(stream->Read(bytes.data(), ULONG(size), &read), S_OK) << "at " << at;
  bytes.resize(read);
  return bytes;
}

ByteVector Slice(const ByteVector& bytes, uint64_t at, std::size_t size) {
  if (at >= bytes.size()) return {};
  return ByteVector(bytes.begin() + std::ptrdiff_t(at),
                    bytes.begin() + std::ptrdiff_t(std::min<uint64_t>(bytes.size(), at + size)));
}

// Reads the whole stream from where it stands, `piece` bytes a Read.
ByteVector ReadInPieces(IStream* stream, std::size_t piece) {
  ByteVector all, buffer(piece);
  for (ULONG read = 1; read > 0;) {
    EXPECT_EQ(stream->Read(buffer.data(), ULONG(piece), &read), S_OK);
    all.insert(all.end(), buffer.begin(), buffer.begin() + read);
  }
  return all;
}

// More streams than the storage keeps blocks, of sizes around the block and sector sizes,
// all open at once with a clone each, read at random places in random amounts (single bytes
// up to more than a block), every answer checked.
TEST_F(StorageTest, RandomReadsOfManyOpenStreamsAndTheirClones) {
  const std::size_t sizes[] = {4096,  4097,   5000,   65535, 65536, 65537, 70000,
                               99999, 131072, 200001, 8191,  300000, 4500,  150000};
  std::vector<NamedBytes> written;
  for (std::size_t i = 0; i < std::size(sizes); ++i)
    written.push_back({u"Stream" + std::u16string(1, char16_t(u'A' + i)),
                       Pattern(sizes[i], uint8_t(i + 1))});
  WriteStorageFile(File("many.stg"), written);
  ComPtr<IStorage> storage = OpenForReading(File("many.stg"));
  ASSERT_TRUE(storage);
  struct Open {
    ComPtr<IStream> stream;
    const ByteVector* bytes;
  };
  std::vector<Open> open;
  for (const NamedBytes& s : written) {
    ComPtr<IStream> stream;
    ASSERT_EQ(storage->OpenStream(s.name.c_str(), nullptr, kReadStreamMode, 0, stream.put()), S_OK);
    ComPtr<IStream> clone;
    ASSERT_EQ(stream->Clone(clone.put()), S_OK);
    open.push_back({stream, &s.bytes});
    open.push_back({clone, &s.bytes});
  }
  std::mt19937 random(7);
  const std::size_t amounts[] = {1,   2,   3,    4,     7,     8,    16,   100,
                                 511, 512, 513, 4096, 65535, 65536, 70000};
  for (int round = 0; round < 4000; ++round) {
    const Open& o = open[random() % open.size()];
    // Beyond the end now and then: nothing, or what is left.
    const uint64_t at = random() % (o.bytes->size() + 100);
    const std::size_t amount = amounts[random() % std::size(amounts)];
    ASSERT_TRUE(ReadAt(o.stream.get(), at, amount) == Slice(*o.bytes, at, amount))
        << "round " << round << ", at " << at << ", " << amount << " bytes";
  }
  // Whole streams, one byte and seven bytes a Read, two streams taking turns.
  for (std::size_t i = 0; i + 2 < open.size(); i += 4) {
    ASSERT_EQ(open[i].stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(open[i + 2].stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
    ByteVector first, second;
    for (ULONG a = 1, b = 1; a > 0 || b > 0;) {
      uint8_t one = 0, seven[7];
      ASSERT_EQ(open[i].stream->Read(&one, 1, &a), S_OK);
      first.insert(first.end(), &one, &one + a);
      ASSERT_EQ(open[i + 2].stream->Read(seven, 7, &b), S_OK);
      second.insert(second.end(), seven, seven + b);
    }
    EXPECT_TRUE(first == *open[i].bytes) << i;
    EXPECT_TRUE(second == *open[i + 2].bytes) << i;
  }
}

// Two streams whose sectors alternate in the file, as another writer may leave them, read in
// turns a few bytes at a time, in both versions.
TEST_F(StorageTest, InterleavedSectorsReadInSmallPieces) {
  for (uint16_t major : {3, 4}) {
    SCOPED_TRACE(major);
    CfbBuilder b(major);
    const uint32_t sector = major == 4 ? 4096 : 512;
    const uint32_t count = (major == 4 ? 40 : 300);  // about 150 KB each either way
    const ByteVector a = Pattern(std::size_t(count) * sector - 3, 1);
    const ByteVector c = Pattern(std::size_t(count) * sector - 100, 2);
    std::vector<uint32_t> aSectors, cSectors;
    for (uint32_t i = 0; i < count; ++i) {
      aSectors.push_back(b.AddSectors(Slice(a, uint64_t(i) * sector, sector)));
      cSectors.push_back(b.AddSectors(Slice(c, uint64_t(i) * sector, sector)));
    }
    EntryPlan first, second;
    first.name = u"A";
    first.start = aSectors[0];
    first.size = a.size();
    second.name = u"C";
    second.start = cSectors[0];
    second.size = c.size();
    b.entries.push_back(first);
    b.entries.push_back(second);
    LinkBalanced(b.entries, {1, 2}, 0);
    BuiltFile file = b.Build();
    for (uint32_t i = 0; i < count; ++i) {
      file.SetFat(aSectors[i], i + 1 < count ? aSectors[i + 1] : kEnd);
      file.SetFat(cSectors[i], i + 1 < count ? cSectors[i + 1] : kEnd);
    }
    WriteFileBytes(File("interleaved.stg"), file.bytes);
    ComPtr<IStorage> storage = OpenForReading(File("interleaved.stg"));
    ASSERT_TRUE(storage);
    ComPtr<IStream> sa, sc;
    ASSERT_EQ(storage->OpenStream(u"A", nullptr, kReadStreamMode, 0, sa.put()), S_OK);
    ASSERT_EQ(storage->OpenStream(u"C", nullptr, kReadStreamMode, 0, sc.put()), S_OK);
    ByteVector readA, readC;
    for (ULONG ga = 1, gc = 1; ga > 0 || gc > 0;) {
      uint8_t pa[5], pc[13];
      ASSERT_EQ(sa->Read(pa, sizeof pa, &ga), S_OK);
      readA.insert(readA.end(), pa, pa + ga);
      ASSERT_EQ(sc->Read(pc, sizeof pc, &gc), S_OK);
      readC.insert(readC.end(), pc, pc + gc);
    }
    EXPECT_TRUE(readA == a);
    EXPECT_TRUE(readC == c);
  }
}

// A save over the path renames a new file into place: a storage opened on the old one goes
// on reading the old bytes whole, and one opened afterwards reads the new ones.
TEST_F(StorageTest, AFileReplacedUnderAnOpenStorageIsReadAsItWas) {
  const ByteVector before = Pattern(300000, 1), after = Pattern(250000, 2);
  WriteStorageFile(File("replaced.stg"), {{u"Animation", before}});
  ComPtr<IStorage> old = OpenForReading(File("replaced.stg"));
  ASSERT_TRUE(old);
  ComPtr<IStream> stream;
  ASSERT_EQ(old->OpenStream(u"Animation", nullptr, kReadStreamMode, 0, stream.put()), S_OK);
  ByteVector head(1000);
  for (std::size_t i = 0; i < head.size(); i += 10)
    ASSERT_EQ(stream->Read(head.data() + i, 10, nullptr), S_OK);
  WriteStorageFile(File("replaced.stg"), {{u"Animation", after}});
  ByteVector all = head;
  const ByteVector rest = ReadInPieces(stream.get(), 9);
  all.insert(all.end(), rest.begin(), rest.end());
  EXPECT_TRUE(all == before);
  ComPtr<IStorage> now = OpenForReading(File("replaced.stg"));
  ASSERT_TRUE(now);
  EXPECT_TRUE(ReadStreamBytes(now.get(), u"Animation") == after);
}

// A file cut short in place under an open storage: what is still in the file reads as it
// was, a read that needs what is gone fails with STG_E_READFAULT, never with other bytes.
TEST_F(StorageTest, AFileCutShortUnderAnOpenStorageFailsWhereItEnds) {
  const ByteVector bytes = Pattern(400000, 3);
  WriteStorageFile(File("cut.stg"), {{u"Animation", bytes}});
  ComPtr<IStorage> storage = OpenForReading(File("cut.stg"));
  ASSERT_TRUE(storage);
  ComPtr<IStream> stream;
  ASSERT_EQ(storage->OpenStream(u"Animation", nullptr, kReadStreamMode, 0, stream.put()), S_OK);
  // The writer keeps a large stream in one run of sectors: cut it after 100000 bytes, in
  // the middle of a block of the file.
  const ByteVector file = ReadFileBytes(File("cut.stg"));
  const auto start = std::search(file.begin(), file.end(), bytes.begin(), bytes.begin() + 64);
  ASSERT_NE(start, file.end());
  const uint64_t kept = uint64_t(start - file.begin()) + 100000;
  ASSERT_EQ(truncate(File("cut.stg").c_str(), off_t(kept)), 0);
  const uint64_t lastWhole = 100000 - 20;
  EXPECT_TRUE(ReadAt(stream.get(), lastWhole, 20) == Slice(bytes, lastWhole, 20));
  EXPECT_TRUE(ReadAt(stream.get(), 10, 8) == Slice(bytes, 10, 8));
  ASSERT_EQ(stream->Seek(LARGE_INTEGER{int64_t(lastWhole + 10)}, STREAM_SEEK_SET, nullptr), S_OK);
  uint8_t buffer[20];
  ULONG read = 7;
  EXPECT_EQ(stream->Read(buffer, sizeof buffer, &read), STG_E_READFAULT);
  EXPECT_EQ(read, 0u);
  // A read of more than a block goes to the file directly; it fails the same way.
  ByteVector large(1 << 17);
  ASSERT_EQ(stream->Seek(LARGE_INTEGER{300000}, STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(stream->Read(large.data(), ULONG(large.size()), &read), STG_E_READFAULT);
  EXPECT_EQ(read, 0u);
}

}  // namespace
}  // namespace storage_test
