// What is written comes back: stream sizes on the format's boundaries, many streams, the
// format's name order, and several streams at once.
#include "storage_support.h"

#include "platform/kernel.h"

#include <cstdio>

namespace storage_test {
namespace {

// The parameter is the size in bytes of the single stream that each test writes and reads back.
class SizeRoundTrip : public StorageTest, public ::testing::WithParamInterface<std::size_t> {};

// 63/64: one mini sector; 4095/4096/4097: the mini stream cutoff; 4096 and up have no mini
// stream at all; 10 MB needs more than 109 FAT sectors, so DIFAT sectors.
INSTANTIATE_TEST_SUITE_P(Boundaries, SizeRoundTrip,
                         ::testing::Values(0, 1, 63, 64, 4095, 4096, 4097, 10u << 20));

// Writing, recognising, listing and reading are checked separately, so a wrong size in the
// directory is told apart from wrong bytes in the sectors.
TEST_P(SizeRoundTrip, StreamComesBackWithItsSizeAndBytes) {
  const ByteVector bytes = Pattern(GetParam(), 7);
  WriteStorageFile(File("one.stg"), {{u"Data", bytes}});
  // Checked before opening, and for size 0 as well: a storage whose one stream is empty is still a
  // compound file.
  ASSERT_EQ(StgIsStorageFile(Wide(File("one.stg")).c_str()), S_OK);
  ComPtr<IStorage> storage = OpenForReading(File("one.stg"));
  ASSERT_TRUE(storage);
  EXPECT_EQ(ListElements(storage.get()),
            (std::vector<Listed>{{u"Data", STGTY_STREAM, bytes.size()}}));
  EXPECT_TRUE(ReadStreamBytes(storage.get(), u"Data") == bytes);
}

// Many directory entries and a mix of mini and ordinary streams share one file, so a mistake in
// one stream's sector chain is likely to show in another's bytes.
TEST_F(StorageTest, TwoHundredStreamsOfMixedSizes) {
  std::vector<NamedBytes> streams;
  for (int i = 0; i < 200; ++i) {
    char name[8];
    // Zero padding gives names of four characters each, from S000 to S199, so number order is also
    // name order. With the terminator they need five of the buffer's eight bytes.
    std::snprintf(name, sizeof name, "S%03d", i);
    // For example, i = 4 gives 3908, below 4096, and i = 5 gives 4885, above it. i = 0 gives an
    // empty stream, and i = 10 wraps from 9770 to 770.
    const std::size_t size = (i * 977) % 9000;  // both sides of the cutoff
    streams.push_back({std::u16string(name, name + 4), Pattern(size, uint32_t(i))});
  }
  WriteStorageFile(File("many.stg"), streams);
  ComPtr<IStorage> storage = OpenForReading(File("many.stg"));
  ASSERT_TRUE(storage);
  const std::vector<Listed> listed = ListElements(storage.get());
  // An ASSERT, because the loop below indexes 200 entries and must not run on a shorter list.
  ASSERT_EQ(listed.size(), 200u);
  for (std::size_t i = 0; i < 200; ++i) {  // equal lengths: the order is the names' order
    EXPECT_EQ(listed[i].name, streams[i].name);
    EXPECT_EQ(listed[i].size, streams[i].bytes.size());
    EXPECT_TRUE(ReadStreamBytes(storage.get(), streams[i].name) == streams[i].bytes) << i;
  }
}

// The streams are written out of order, so the listing shows the format's sorting and not the
// order of creation.
TEST_F(StorageTest, ElementsAreListedInTheFormatsOrderAndFoundInAnyCase) {
  // Shorter names first; equal lengths compared upper-cased ("b" and "B" are one name, so
  // "a" < "B" < "c" although 'B' < 'a' in UTF-16).
  WriteStorageFile(File("order.stg"), {{u"ccc", Pattern(1, 1)},
                                       {u"B", Pattern(2, 2)},
                                       {u"a", Pattern(3, 3)},
                                       {u"Zz", Pattern(4, 4)},
                                       {u"äb", Pattern(5, 5)},
                                       {u"c", Pattern(6, 6)}});
  ComPtr<IStorage> storage = OpenForReading(File("order.stg"));
  ASSERT_TRUE(storage);
  std::vector<std::u16string> names;
  for (const Listed& l : ListElements(storage.get())) names.push_back(l.name);
  // Length decides first, so "Zz" precedes "ccc". Between the two-character names the upper-cased
  // first letters decide: Z is 0x5A and Ä is 0xC4.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"a", u"B", u"c", u"Zz", u"äb", u"ccc"}));
  // Case is ignored beyond ASCII too: the lookup has to treat Ä and ä as one letter.
  EXPECT_TRUE(ReadStreamBytes(storage.get(), u"ÄB") == Pattern(5, 5));
  EXPECT_TRUE(ReadStreamBytes(storage.get(), u"CcC") == Pattern(1, 1));
  ComPtr<IStream> missing;
  // "cc" is the beginning of "ccc" but no element of its own, so a lookup comparing prefixes would
  // wrongly succeed.
  EXPECT_EQ(storage->OpenStream(u"cc", nullptr, kReadStreamMode, 0, missing.put()),
            STG_E_FILENOTFOUND);
  EXPECT_FALSE(missing);
}

// Names differing in case alone are one element. Creating it again is refused without STGM_CREATE,
// and with it the old stream gives way.
TEST_F(StorageTest, CreatingAnExistingNameInAnotherCaseNeedsCreateAndReplacesIt) {
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfile(Wide(File("case.stg")).c_str(), kSaveMode, 0, storage.put()), S_OK);
  // The stream is released at the end of this statement. The next refusal is therefore about the
  // existing name and not about a stream that is still open.
  WriteAllBytes(NewStream(storage.get(), u"Animation").get(), Pattern(100, 1));
  ComPtr<IStream> again;
  EXPECT_EQ(
      storage->CreateStream(u"ANIMATION", STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, again.put()),
      STG_E_FILEALREADYEXISTS);
  WriteAllBytes(NewStream(storage.get(), u"ANIMATION").get(), Pattern(10, 2));
  ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
  storage = nullptr;
  storage = OpenForReading(File("case.stg"));
  // One entry remains, with the later spelling and 10 bytes. Neither the old name nor the tail of
  // the 100 bytes survives.
  EXPECT_EQ(ListElements(storage.get()), (std::vector<Listed>{{u"ANIMATION", STGTY_STREAM, 10}}));
}

// Each open stream has its own position and data, though they all belong to one storage.
TEST_F(StorageTest, SeveralStreamsOpenAtOnceKeepTheirOwnBytes) {
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfile(Wide(File("open.stg")).c_str(), kSaveMode, 0, storage.put()), S_OK);
  std::vector<ComPtr<IStream>> streams;
  const std::u16string names[] = {u"Sequences", u"AnimationEnvironment", u"Animation"};
  for (const auto& name : names) streams.push_back(NewStream(storage.get(), name));
  // Interleaved writes, one byte value per stream.
  for (int round = 0; round < 300; ++round)
    for (std::size_t s = 0; s < streams.size(); ++s) {
      // 300 rounds of 17 bytes make 5100 per stream. Since 17 divides neither 64 nor 512, pieces
      // straddle sector boundaries, and each stream passes the 4096-byte cutoff on the way: 240
      // pieces hold 4080 bytes, 241 hold 4097.
      const ByteVector piece(17, uint8_t(s + 1));
      ASSERT_EQ(streams[s]->Write(piece.data(), ULONG(piece.size()), nullptr), S_OK);
    }
  // An open stream cannot be opened a second time; after its release it can.
  ComPtr<IStream> second;
  // Exclusive sharing holds within the storage, so even a request to read is refused while the
  // first pointer lives.
  EXPECT_EQ(storage->OpenStream(u"Animation", nullptr, kReadStreamMode, 0, second.put()),
            STG_E_ACCESSDENIED);
  // Index 2 is "Animation", the third name pushed. Dropping this pointer ends the exclusive hold.
  streams[2] = nullptr;
  EXPECT_EQ(storage->OpenStream(u"Animation", nullptr, kReadStreamMode, 0, second.put()), S_OK);
  // The other two streams are still open with their data written, and the commit must include it
  // without their being released first.
  ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
  streams.clear();
  second = nullptr;
  storage = nullptr;

  storage = OpenForReading(File("open.stg"));
  // Both are open together while reading as well, so finishing one must not move the other's
  // position.
  ComPtr<IStream> a, b;
  ASSERT_EQ(storage->OpenStream(u"Sequences", nullptr, kReadStreamMode, 0, a.put()), S_OK);
  ASSERT_EQ(storage->OpenStream(u"AnimationEnvironment", nullptr, kReadStreamMode, 0, b.put()),
            S_OK);
  // Stream s was filled with the value s + 1, so a byte that strayed between streams would differ
  // from its neighbours.
  EXPECT_TRUE(ReadAllBytes(a.get()) == ByteVector(5100, 1));
  EXPECT_TRUE(ReadAllBytes(b.get()) == ByteVector(5100, 2));
}

// A commit does not end the storage or its open streams: writing goes on through the same pointer
// and a second commit saves the longer state.
TEST_F(StorageTest, CommitTwiceWritesTheLaterState) {
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfile(Wide(File("twice.stg")).c_str(), kSaveMode, 0, storage.put()), S_OK);
  ComPtr<IStream> stream = NewStream(storage.get(), u"A");
  WriteAllBytes(stream.get(), Pattern(50, 1));
  ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
  // The position stays at 50 after the first commit, so these bytes are appended. The stream grows
  // from 50 to 5050 bytes and crosses the cutoff between mini sectors and ordinary ones.
  WriteAllBytes(stream.get(), Pattern(5000, 2));
  ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
  stream = nullptr;
  storage = nullptr;
  // The expected bytes are both patterns end to end. A commit that reset the position or dropped
  // the first part would not match.
  ByteVector expected = Pattern(50, 1);
  const ByteVector more = Pattern(5000, 2);
  expected.insert(expected.end(), more.begin(), more.end());
  storage = OpenForReading(File("twice.stg"));
  EXPECT_TRUE(ReadStreamBytes(storage.get(), u"A") == expected);
}

// The class and state bits are stored in the file, while the name and mode in Stat describe how
// this storage was opened.
TEST_F(StorageTest, RootStorageStatNamesThePathAndKeepsItsClass) {
  constexpr CLSID kClass = make_guid("0C1D2E3F-4A5B-6C7D-8E9F-A0B1C2D3E4F5");
  const std::u16string path = Wide(File("stat.stg"));
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfile(path.c_str(), kSaveMode, 0, storage.put()), S_OK);
  ASSERT_EQ(storage->SetClass(kClass), S_OK);
  // The second argument is the mask of bits to change. 0x5 under 0xF sets bits 0 and 2 and clears
  // bits 1 and 3.
  ASSERT_EQ(storage->SetStateBits(0x5, 0xF), S_OK);
  ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
  storage = nullptr;
  storage = OpenForReading(File("stat.stg"));
  STATSTG stat{};
  ASSERT_EQ(storage->Stat(&stat, STATFLAG_DEFAULT), S_OK);
  EXPECT_EQ(std::u16string(stat.pwcsName), path);
  EXPECT_EQ(stat.type, STGTY_STORAGE);
  EXPECT_EQ(stat.clsid, kClass);
  EXPECT_EQ(stat.grfStateBits, 0x5u);
  // The mode reported belongs to the reopened, reading storage and not to the kSaveMode the file
  // was created with.
  EXPECT_EQ(stat.grfMode, STGM_TRANSACTED);
  // Stat hands over the name allocated, so the caller must free it with CoTaskMemFree.
  CoTaskMemFree(stat.pwcsName);
  // STATFLAG_NONAME skips the name. stat still holds the pointer just freed, so Stat has to
  // overwrite it with null and not leave the field alone.
  ASSERT_EQ(storage->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.pwcsName, nullptr);
  EXPECT_EQ(storage->SetClass(kClass), STG_E_ACCESSDENIED);  // read-only
}

// An enumerator lists the elements as they were when it was made, and each enumerator or clone
// moves through them with its own position.
TEST_F(StorageTest, EnumeratorSkipsResetsClonesAndTakesASnapshot) {
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfile(Wide(File("enum.stg")).c_str(), kSaveMode, 0, storage.put()), S_OK);
  for (const char16_t* name : {u"a", u"b", u"c"}) NewStream(storage.get(), name);
  ComPtr<IEnumSTATSTG> elements;
  ASSERT_EQ(storage->EnumElements(0, nullptr, 0, elements.put()), S_OK);
  NewStream(storage.get(), u"d");  // after the snapshot
  STATSTG stats[4] = {};
  ULONG fetched = 0;
  // The count may be left out when asking for one element, as the clone does below. For four, the
  // caller could not tell how many entries were filled.
  EXPECT_EQ(elements->Next(4, stats, nullptr), STG_E_INVALIDPARAMETER);
  EXPECT_EQ(elements->Skip(1), S_OK);
  ComPtr<IEnumSTATSTG> copy;
  // Cloned after the skip, so the copy starts at "b" and not at the beginning.
  ASSERT_EQ(elements->Clone(copy.put()), S_OK);
  // Four are asked for and two are left, so the answer is S_FALSE with a count of 2. Those two
  // entries are valid and their names must be freed; "d" is not among them.
  EXPECT_EQ(elements->Next(4, stats, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(std::u16string(stats[0].pwcsName), u"b");
  EXPECT_EQ(std::u16string(stats[1].pwcsName), u"c");
  for (ULONG i = 0; i < fetched; ++i) CoTaskMemFree(stats[i].pwcsName);
  EXPECT_EQ(copy->Next(1, stats, nullptr), S_OK);  // the clone kept its own place
  EXPECT_EQ(std::u16string(stats[0].pwcsName), u"b");
  CoTaskMemFree(stats[0].pwcsName);
  // The enumerator is already at its end, so nothing is left to skip and S_FALSE reports the
  // shortfall.
  EXPECT_EQ(elements->Skip(5), S_FALSE);
  EXPECT_EQ(elements->Reset(), S_OK);
  EXPECT_EQ(elements->Next(1, stats, &fetched), S_OK);
  EXPECT_EQ(std::u16string(stats[0].pwcsName), u"a");
  CoTaskMemFree(stats[0].pwcsName);
  ComPtr<IEnumSTATSTG> none;
  // The first argument is reserved, and a value other than 0 is refused.
  EXPECT_EQ(storage->EnumElements(1, nullptr, 0, none.put()), STG_E_INVALIDPARAMETER);
}

// Callers get E_NOTIMPL from these operations, not a success that did nothing.
TEST_F(StorageTest, OperationsNotOfferedSaySo) {
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfile(Wide(File("slots.stg")).c_str(), kSaveMode, 0, storage.put()), S_OK);
  // "a" really exists, so the answers about it below cannot come from a failed lookup.
  NewStream(storage.get(), u"a");
  ComPtr<IStorage> sub;
  EXPECT_EQ(storage->CreateStorage(u"sub", kNewStreamMode, 0, 0, sub.put()), E_NOTIMPL);
  EXPECT_FALSE(sub);
  EXPECT_EQ(storage->CopyTo(0, nullptr, nullptr, storage.get()), E_NOTIMPL);
  EXPECT_EQ(storage->MoveElementTo(u"a", storage.get(), u"b", 0), E_NOTIMPL);
  EXPECT_EQ(storage->Revert(), E_NOTIMPL);
  EXPECT_EQ(storage->DestroyElement(u"a"), E_NOTIMPL);
  EXPECT_EQ(storage->RenameElement(u"a", u"b"), E_NOTIMPL);
  EXPECT_EQ(storage->SetElementTimes(u"a", nullptr, nullptr, nullptr), E_NOTIMPL);
  // Opening a substorage does look the name up, which is why it answers differently from the calls
  // above.
  EXPECT_EQ(storage->OpenStorage(u"a", nullptr, kReadStreamMode, nullptr, 0, sub.put()),
            STG_E_FILENOTFOUND);  // a stream, not a storage
}

// The identifiers must equal the published COM ones, and each object must answer for its own
// interface and refuse an unrelated one.
TEST_F(StorageTest, InterfacesAnswerTheirIdentifiers) {
  EXPECT_EQ(IID_IStorage, make_guid("0000000B-0000-0000-C000-000000000046"));
  EXPECT_EQ(IID_IEnumSTATSTG, make_guid("0000000D-0000-0000-C000-000000000046"));
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfile(Wide(File("iid.stg")).c_str(), kSaveMode, 0, storage.put()), S_OK);
  EXPECT_TRUE(storage.query<IUnknown>());
  // A storage is no stream, so the query has to come back empty and not with a pointer of the
  // wrong type.
  EXPECT_FALSE(storage.query<IStream>());
  ComPtr<IStream> stream = NewStream(storage.get(), u"s");
  // IStream derives from ISequentialStream, so a caller knowing just the base interface must be
  // able to reach it.
  EXPECT_TRUE(stream.query<ISequentialStream>());
  ComPtr<IEnumSTATSTG> elements;
  ASSERT_EQ(storage->EnumElements(0, nullptr, 0, elements.put()), S_OK);
  EXPECT_TRUE(elements.query<IEnumSTATSTG>());
}

}  // namespace
}  // namespace storage_test
