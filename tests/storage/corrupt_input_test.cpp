// Damaged and hostile files: each kind of damage gives its documented code, never a crash or
// a hang, and the work stays proportional to the file's size.
#include "cfb_builder.h"

#include <functional>

namespace storage_test {
namespace {

// Entries of the base file.
enum : uint32_t {
  // Opens damaged compound files and checks the code that comes back. A row of kDamages edits the
  // finished bytes of a base file, while a HostileCase shapes a CfbBuilder before Build lays the
  // file out; either way the bytes go to disk and OpenForReading must give the expected HRESULT,
  // with a storage only on success. Rows name entries and sectors by fixed number, so these
  // constants, the order in which BaseFile adds streams and the edits have to change together.
  kRoot = 0,
  kLarge = 1,
  kSmall = 2,
  kTiny = 3,
  kFolder = 4,
  kInner = 5,
  // Six entries of 128 bytes fill one 512-byte directory sector and half of the next, so slot 6
  // exists but is unused.
  kFree = 6
};
// Sectors of the base file (version 3): Large holds 0..9, then the mini stream, mini FAT,
// directory (two sectors) and FAT.
constexpr uint32_t kDirectorySector = 12;

// Root: "Tiny" (10 bytes), "Large" (5000), "Small" (100), storage "Folder" holding "Inner"
// (20); small streams in the mini stream.
BuiltFile BaseFile(uint16_t major) {
  // Entries are numbered in the order they are added, after the root at 0; another order would
  // make kLarge and the rest name the wrong ones. Large takes 5000 / 512, rounded up to 10
  // sectors; the three small streams take 2 + 1 + 1 mini sectors of 64 bytes.
  CfbBuilder b(major);
  b.AddStream(u"Large", Pattern(5000, 1));
  b.AddStream(u"Small", Pattern(100, 2));
  b.AddStream(u"Tiny", Pattern(10, 3));
  EntryPlan folder;
  folder.name = u"Folder";
  folder.type = kStorageEntry;
  b.entries.push_back(folder);
  b.AddStream(u"Inner", Pattern(20, 4));
  // Siblings go in the format's order, shorter names first and then by upper-cased letters: Tiny
  // (4), Large and Small (5), Folder (6).
  LinkBalanced(b.entries, {kTiny, kLarge, kSmall, kFolder}, kRoot);
  LinkBalanced(b.entries, {kInner}, kFolder);
  return b.Build();
}

// The version stands last with a default, so that rows for version 3 can leave it out.
struct Damage {
  const char* name;
  std::function<void(BuiltFile&)> apply;
  HRESULT expected;
  uint16_t major = 3;
  friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

// Writes into the finished file, so nothing recomputes chains or sizes to match and the
// inconsistency stays in. A 64-bit size is reached one half at a time: kSize is the low half,
// kSize + 4 the high.
void SetEntry32(BuiltFile& f, uint32_t entry, std::size_t field, uint32_t value) {
  f.SetU32(f.EntryOffset(entry) + field, value);
}
constexpr std::size_t kLeft = 68, kRight = 72, kChild = 76, kStart = 116, kSize = 120;

// Each row gets a base file of its own, so edits do not add up. Sector numbers fit the version 3
// layout only; the version 4 rows touch just the header, the length or an entry. Some limits
// traced: the cut at 512 + 5 * 512 leaves sectors 0 to 4 of Large's ten; FAT entry 4 set to kEnd
// ends Large after 2560 of its 5000 bytes; Small at 4000 bytes stays under the 4096 cutoff and
// needs 63 mini sectors where there are 4.
const Damage kDamages[] = {
    {"intact", [](BuiltFile&) {}, S_OK},
    {"intact version 4", [](BuiltFile&) {}, S_OK, 4},
    {"version 3 size high half ignored",
     [](BuiltFile& f) { SetEntry32(f, kLarge, kSize + 4, 0xDEAD); }, S_OK},
    // The header.
    {"signature only", [](BuiltFile& f) { f.bytes.resize(8); }, STG_E_INVALIDHEADER},
    {"header cut short", [](BuiltFile& f) { f.bytes.resize(300); }, STG_E_INVALIDHEADER},
    {"version 4 shorter than its header", [](BuiltFile& f) { f.bytes.resize(3000); },
     STG_E_INVALIDHEADER, 4},
    {"sector shift 12 in version 3", [](BuiltFile& f) { f.SetU16(30, 12); }, STG_E_INVALIDHEADER},
    {"sector shift 9 in version 4", [](BuiltFile& f) { f.SetU16(30, 9); }, STG_E_INVALIDHEADER, 4},
    {"sector shift 40", [](BuiltFile& f) { f.SetU16(30, 40); }, STG_E_INVALIDHEADER},
    {"version 5", [](BuiltFile& f) { f.SetU16(26, 5); }, STG_E_INVALIDHEADER},
    {"byte order", [](BuiltFile& f) { f.SetU16(28, 0xFEFF); }, STG_E_INVALIDHEADER},
    {"mini sector shift", [](BuiltFile& f) { f.SetU16(32, 7); }, STG_E_INVALIDHEADER},
    {"mini stream cutoff", [](BuiltFile& f) { f.SetU32(56, 8192); }, STG_E_INVALIDHEADER},
    // Truncation.
    {"cut in the data", [](BuiltFile& f) { f.bytes.resize(512 + 5 * 512); }, STG_E_DOCFILECORRUPT},
    {"last sector cut short", [](BuiltFile& f) { f.bytes.resize(f.bytes.size() - 100); },
     STG_E_DOCFILECORRUPT},
    // FAT and DIFAT.
    {"FAT count beyond the file", [](BuiltFile& f) { f.SetU32(44, 0xFFFFFFFF); },
     STG_E_DOCFILECORRUPT},
    {"FAT sector beyond the file", [](BuiltFile& f) { f.SetU32(76, 5000); }, STG_E_DOCFILECORRUPT},
    {"FAT sector listed twice",
     [](BuiltFile& f) {
       // The count of FAT sectors is at 44 and their list starts at 76, four bytes each. A count
       // of 2 brings the slot at 80 into use.
       f.SetU32(44, 2);
       f.SetU32(80, f.GetU32(76));
     },
     STG_E_DOCFILECORRUPT},
    {"FAT sector is a data sector",
     [](BuiltFile& f) {
       f.SetU32(44, 2);
       f.SetU32(80, 3);
     },
     STG_E_DOCFILECORRUPT},
    {"DIFAT count beyond the file",
     [](BuiltFile& f) {
       // The header has room for 109 FAT sectors, so with 200 claimed the other 91 must come from
       // DIFAT sectors and the DIFAT count matters.
       f.SetU32(72, 0x7FFFFFFF);
       f.SetU32(44, 200);
     },
     STG_E_DOCFILECORRUPT},
    {"DIFAT sectors too few", [](BuiltFile& f) { f.SetU32(44, 110); }, STG_E_DOCFILECORRUPT},
    // Chains.
    {"FAT cycle", [](BuiltFile& f) { f.SetFat(5, 2); }, STG_E_DOCFILECORRUPT},
    {"FAT sector pointing at itself", [](BuiltFile& f) { f.SetFat(3, 3); }, STG_E_DOCFILECORRUPT},
    {"chain start beyond the file", [](BuiltFile& f) { SetEntry32(f, kLarge, kStart, 100000); },
     STG_E_DOCFILECORRUPT},
    {"chain into a free sector", [](BuiltFile& f) { f.SetFat(4, 0xFFFFFFFF); },
     STG_E_DOCFILECORRUPT},
    {"chain into a FAT sector", [](BuiltFile& f) { f.SetFat(4, f.fatSectors[0]); },
     STG_E_DOCFILECORRUPT},
    {"chain ends before the size", [](BuiltFile& f) { f.SetFat(4, kEnd); }, STG_E_DOCFILECORRUPT},
    {"two streams share a chain",
     [](BuiltFile& f) {
       // At 5000 bytes Small passes the cutoff, so its start means a FAT sector, and 0 is Large's
       // first. Without the new size it would mean mini sector 0.
       SetEntry32(f, kSmall, kSize, 5000);
       SetEntry32(f, kSmall, kStart, 0);
     },
     STG_E_DOCFILECORRUPT},
    {"stream runs into the directory",
     [](BuiltFile& f) { SetEntry32(f, kLarge, kStart, kDirectorySector); }, STG_E_DOCFILECORRUPT},
    {"directory chain cycle",
     [](BuiltFile& f) { f.SetFat(kDirectorySector + 1, kDirectorySector); }, STG_E_DOCFILECORRUPT},
    {"directory start beyond the file", [](BuiltFile& f) { f.SetU32(48, 9999); },
     STG_E_DOCFILECORRUPT},
    {"no directory", [](BuiltFile& f) { f.SetU32(48, kEnd); }, STG_E_DOCFILECORRUPT},
    {"mini FAT start beyond the file", [](BuiltFile& f) { f.SetU32(60, 9999); },
     STG_E_DOCFILECORRUPT},
    {"mini FAT cycle", [](BuiltFile& f) { f.SetMiniFat(0, 0); }, STG_E_DOCFILECORRUPT},
    {"mini chain beyond the mini stream", [](BuiltFile& f) { SetEntry32(f, kSmall, kStart, 500); },
     STG_E_DOCFILECORRUPT},
    {"two streams share a mini sector", [](BuiltFile& f) { SetEntry32(f, kTiny, kStart, 0); },
     STG_E_DOCFILECORRUPT},
    {"small stream beyond the mini stream",
     [](BuiltFile& f) { SetEntry32(f, kSmall, kSize, 4000); }, STG_E_DOCFILECORRUPT},
    // Sizes.
    {"stream size beyond the file", [](BuiltFile& f) { SetEntry32(f, kLarge, kSize, 0x7FFFFFFF); },
     STG_E_DOCFILECORRUPT},
    {"version 4 size beyond the file",
     [](BuiltFile& f) { f.SetU64(f.EntryOffset(kLarge) + kSize, 1ull << 40); },
     STG_E_DOCFILECORRUPT, 4},
    {"mini stream size beyond the file",
     [](BuiltFile& f) { SetEntry32(f, kRoot, kSize, 1u << 30); }, STG_E_DOCFILECORRUPT},
    // Directory entries and the tree.
    {"entry pointing at itself", [](BuiltFile& f) { SetEntry32(f, kLarge, kLeft, kLarge); },
     STG_E_DOCFILECORRUPT},
    {"child pointing at the root", [](BuiltFile& f) { SetEntry32(f, kFolder, kChild, kRoot); },
     STG_E_DOCFILECORRUPT},
    {"storage containing itself", [](BuiltFile& f) { SetEntry32(f, kFolder, kChild, kFolder); },
     STG_E_DOCFILECORRUPT},
    {"sibling cycle", [](BuiltFile& f) { SetEntry32(f, kTiny, kRight, kSmall); },
     STG_E_DOCFILECORRUPT},
    {"two parents share a child", [](BuiltFile& f) { SetEntry32(f, kTiny, kRight, kInner); },
     STG_E_DOCFILECORRUPT},
    {"link beyond the directory", [](BuiltFile& f) { SetEntry32(f, kTiny, kLeft, 5000); },
     STG_E_DOCFILECORRUPT},
    {"link to a free entry", [](BuiltFile& f) { SetEntry32(f, kTiny, kLeft, kFree); },
     STG_E_DOCFILECORRUPT},
    {"stream with a child", [](BuiltFile& f) { SetEntry32(f, kTiny, kChild, kFree); },
     STG_E_DOCFILECORRUPT},
    {"unknown entry type", [](BuiltFile& f) { f.bytes[f.EntryOffset(kLarge) + 66] = 7; },
     STG_E_DOCFILECORRUPT},
    {"root entry not a root", [](BuiltFile& f) { f.bytes[f.EntryOffset(kRoot) + 66] = 1; },
     STG_E_DOCFILECORRUPT},
    {"second root in the tree", [](BuiltFile& f) { f.bytes[f.EntryOffset(kLarge) + 66] = 5; },
     STG_E_DOCFILECORRUPT},
    {"name length zero", [](BuiltFile& f) { f.SetU16(f.EntryOffset(kLarge) + 64, 0); },
     STG_E_DOCFILECORRUPT},
    {"name length odd", [](BuiltFile& f) { f.SetU16(f.EntryOffset(kLarge) + 64, 7); },
     STG_E_DOCFILECORRUPT},
    {"name length over 64", [](BuiltFile& f) { f.SetU16(f.EntryOffset(kLarge) + 64, 66); },
     STG_E_DOCFILECORRUPT},
    {"name without its terminator", [](BuiltFile& f) { f.SetU16(f.EntryOffset(kLarge) + 64, 6); },
     STG_E_DOCFILECORRUPT},
    {"two siblings of one name",
     [](BuiltFile& f) {
       // Sibling names are compared without regard to case, so this collides with Large. The
       // length counts bytes with the terminator: 5 letters and a zero are 6 units, 12 bytes.
       // Tiny's old length of 10 would end before the terminator.
       const char16_t name[] = u"lARGE";
       for (int i = 0; i < 5; ++i) f.SetU16(f.EntryOffset(kTiny) + 2 * i, name[i]);
       f.SetU16(f.EntryOffset(kTiny) + 10, 0);
       f.SetU16(f.EntryOffset(kTiny) + 64, 12);
     },
     STG_E_DOCFILECORRUPT},
};

class DamagedFile : public StorageTest, public ::testing::WithParamInterface<Damage> {};

// Test names may hold only letters, digits and underscores. Row names must stay distinct after the
// replacement, as GoogleTest rejects duplicates.
INSTANTIATE_TEST_SUITE_P(Table, DamagedFile, ::testing::ValuesIn(kDamages), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// Rows that expect a failure stop once the pointer is checked; the three that open go on to a full
// read, which shows that the set high half of a version 3 size leaves the contents unchanged.
TEST_P(DamagedFile, OpenGivesTheDocumentedCode) {
  BuiltFile file = BaseFile(GetParam().major);
  GetParam().apply(file);
  WriteFileBytes(File("damaged.stg"), file.bytes);
  HRESULT hr = S_OK;
  ComPtr<IStorage> storage = OpenForReading(File("damaged.stg"), &hr);
  EXPECT_EQ(hr, GetParam().expected);
  EXPECT_EQ(bool(storage), hr == S_OK);
  if (!storage) return;
  // What opens is read whole and right.
  EXPECT_EQ(ListElements(storage.get()), (std::vector<Listed>{{u"Tiny", STGTY_STREAM, 10},
                                                              {u"Large", STGTY_STREAM, 5000},
                                                              {u"Small", STGTY_STREAM, 100},
                                                              {u"Folder", STGTY_STORAGE, 0}}));
  EXPECT_TRUE(ReadStreamBytes(storage.get(), u"Large") == Pattern(5000, 1));
  EXPECT_TRUE(ReadStreamBytes(storage.get(), u"Small") == Pattern(100, 2));
  EXPECT_TRUE(ReadStreamBytes(storage.get(), u"Tiny") == Pattern(10, 3));
  ComPtr<IStorage> folder;
  // Asked for in lower case, as lookup ignores case. The pointer has to stay alive: the refusal of
  // the second open below depends on it.
  ASSERT_EQ(storage->OpenStorage(u"folder", nullptr, kReadStreamMode, nullptr, 0, folder.put()),
            S_OK);
  EXPECT_EQ(ListElements(folder.get()), (std::vector<Listed>{{u"Inner", STGTY_STREAM, 20}}));
  EXPECT_TRUE(ReadStreamBytes(folder.get(), u"Inner") == Pattern(20, 4));
  ComPtr<IStorage> again;
  EXPECT_EQ(storage->OpenStorage(u"Folder", nullptr, kReadStreamMode, nullptr, 0, again.put()),
            STG_E_ACCESSDENIED);  // open already
  EXPECT_EQ(folder->Commit(STGC_DEFAULT), STG_E_ACCESSDENIED);
}

// A file may end with its last stream's last byte: the last sector is then short. One byte
// less and the stream reaches beyond the file.
TEST_F(StorageTest, FileMayEndInsideTheLastSectorOfAStream) {
  for (std::size_t cut : {0, 1}) {
    BuiltFile file = BaseFile(3);
    // The base file holds sectors 0 to 14, so first is 15 and the new chain runs to 23, still
    // within the 128 entries of the one FAT sector.
    const uint32_t first = uint32_t((file.bytes.size() - file.headerBytes) / file.sectorSize);
    const ByteVector tail = Pattern(4100, 9);  // 8 whole sectors and 4 bytes
    file.bytes.insert(file.bytes.end(), tail.begin(), tail.end() - cut);
    // Large's former sectors 0 to 9 stay chained with no entry naming them, and the uncut file is
    // still expected to open.
    for (uint32_t i = 0; i < 9; ++i) file.SetFat(first + i, i < 8 ? first + i + 1 : kEnd);
    SetEntry32(file, kLarge, kStart, first);
    // The size is that of the whole tail even when a byte was cut, which puts the stream's end
    // past the file's.
    SetEntry32(file, kLarge, kSize, uint32_t(tail.size()));
    WriteFileBytes(File("tail.stg"), file.bytes);
    HRESULT hr = S_OK;
    ComPtr<IStorage> storage = OpenForReading(File("tail.stg"), &hr);
    EXPECT_EQ(hr, cut ? STG_E_DOCFILECORRUPT : S_OK) << cut;
    if (storage) {
      EXPECT_TRUE(ReadStreamBytes(storage.get(), u"Large") == tail);
    }
  }
}

// A file that lists 109 + 2 * 127 FAT sectors through two DIFAT sectors, the first of which
// names itself as the next.
TEST_F(StorageTest, DifatCycleIsDamage) {
  CfbBuilder b;
  // 400 data sectors keep the claimed 363 FAT sectors below the number of sectors in the file, so
  // the count alone is no reason to refuse it.
  b.AddStream(u"Big", Pattern(400 * 512, 1));
  b.entries[0].child = 1;
  BuiltFile file = b.Build();
  file.SetU32(44, 109 + 2 * 127);
  file.SetU32(72, 2);
  file.SetU32(68, 0);                          // DIFAT in sector 0
  // 127 sector numbers of four bytes fill bytes 0 to 507 of a DIFAT sector; the link to the next
  // one takes the last four.
  file.SetU32(file.SectorOffset(0) + 508, 0);  // whose next is sector 0
  WriteFileBytes(File("difat.stg"), file.bytes);
  HRESULT hr = S_OK;
  EXPECT_FALSE(OpenForReading(File("difat.stg"), &hr));
  EXPECT_EQ(hr, STG_E_DOCFILECORRUPT);
}

constexpr uint32_t kHostileEntries = 100000;

// Counting up gives names in the format's order: n9 is shorter than n10 and comes before it. A
// chain of right links over them is therefore a valid search tree.
std::u16string Numbered(uint32_t i) {
  std::u16string name = u"n";
  for (char c : std::to_string(i)) name += char16_t(c);
  return name;
}

// kHostileEntries entries under the root, each made by make(its index, the next index or
// kNone), the first the root's child.
void AddEntryChain(CfbBuilder& b, const std::function<EntryPlan(uint32_t, uint32_t)>& make) {
  // Index 0 is the root, so numbering starts at 1. The builder must hold no other entry yet, or
  // the next indexes would point at the wrong ones.
  for (uint32_t i = 1; i <= kHostileEntries; ++i)
    b.entries.push_back(make(i, i < kHostileEntries ? i + 1 : kNone));
  b.entries[0].child = 1;
}

// 10^5 siblings each the right child of the one before: legal, only badly shaped. Read in
// one pass without recursion.
TEST_F(StorageTest, SiblingListOfAHundredThousandIsRead) {
  CfbBuilder b;
  AddEntryChain(
      b, [](uint32_t i, uint32_t next) { return EntryPlan{.name = Numbered(i), .right = next}; });
  WriteFileBytes(File("list.stg"), b.Build().bytes);
  ComPtr<IStorage> storage = OpenForReading(File("list.stg"));
  ASSERT_TRUE(storage);
  EXPECT_EQ(ListElements(storage.get()).size(), kHostileEntries);
  // The last name sits 100000 links from the root, so finding it tries the lookup on the worst
  // shape.
  ComPtr<IStream> last;
  EXPECT_EQ(storage->OpenStream(Numbered(kHostileEntries).c_str(), nullptr, kReadStreamMode, 0,
                                last.put()),
            S_OK);
}

// Unlike Damage, build acts before the file is laid out, so the sectors and the FAT are made to
// fit the planned entries. The cases share one expected code and need no field for it.
struct HostileCase {
  const char* name;
  std::function<void(CfbBuilder&)> build;
  friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
};

class HostileDirectory : public StorageTest, public ::testing::WithParamInterface<HostileCase> {};

INSTANTIATE_TEST_SUITE_P(
    Table, HostileDirectory,
    ::testing::Values(
        // Storages nested 10^5 deep.
        HostileCase{"NestedAHundredThousandDeep",
                    [](CfbBuilder& b) {
                      // Each storage is the only element of its parent, so the equal names do not
                      // clash, and no link repeats. Depth alone sets this file apart.
                      AddEntryChain(b, [](uint32_t, uint32_t next) {
                        return EntryPlan{.name = u"s", .type = kStorageEntry, .child = next};
                      });
                    }},
        // 10^5 streams that all claim the same chain of large sectors.
        HostileCase{"AHundredThousandStreamsOnOneChain",
                    [](CfbBuilder& b) {
                      // 8192 bytes are 16 sectors. Claimed 100000 times they make about 819 MB of
                      // streams out of 8 KB, and 1.6 million steps for a reader that follows each
                      // chain to its end.
                      const uint32_t start = b.AddSectors(Pattern(8192, 1));
                      AddEntryChain(b, [start](uint32_t i, uint32_t next) {
                        return EntryPlan{
                            .name = Numbered(i), .right = next, .start = start, .size = 8192};
                      });
                    }},
        // 10^5 small streams that all claim the same mini sectors.
        HostileCase{"AHundredThousandStreamsOnOneMiniChain",
                    [](CfbBuilder& b) {
                      // 200 bytes stay under the cutoff and take 4 mini sectors. These entries are
                      // chained by left links instead of right ones.
                      const uint32_t start = b.AddMini(Pattern(200, 1));
                      AddEntryChain(b, [start](uint32_t i, uint32_t next) {
                        return EntryPlan{
                            .name = Numbered(i), .left = next, .start = start, .size = 200};
                      });
                    }},
        // 10^5 siblings whose last links back to the first.
        HostileCase{"AHundredThousandEntriesInACycle",
                    [](CfbBuilder& b) {
                      AddEntryChain(b, [](uint32_t i, uint32_t next) {
                        // Only the last entry gets kNone as next; it links back to entry 1, the
                        // root's child, and closes the ring.
                        return EntryPlan{.name = Numbered(i), .right = next == kNone ? 1 : next};
                      });
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(HostileDirectory, IsDamage) {
  CfbBuilder b;
  GetParam().build(b);
  WriteFileBytes(File("hostile.stg"), b.Build().bytes);
  HRESULT hr = S_OK;
  EXPECT_FALSE(OpenForReading(File("hostile.stg"), &hr));
  EXPECT_EQ(hr, STG_E_DOCFILECORRUPT);
}

}  // namespace
}  // namespace storage_test
