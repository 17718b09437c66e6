// The entry points' modes and answers: StgCreateDocfile, StgOpenStorage, StgIsStorageFile,
// STGM_CONVERT and read-only storages.
#include "storage_support.h"

#include <sys/stat.h>

namespace storage_test {
namespace {

// The modes animation files are saved, converted and read with, as their numbers.
static_assert(kSaveMode == 0x11022);
// STGM_CREATE (0x1000), STGM_SHARE_EXCLUSIVE (0x10) and STGM_READWRITE (0x2) add up to 0x1012. The
// checks run at compile time, so a changed constant stops the build before a test can run with
// another mode.
static_assert(kNewStreamMode == 0x1012);
static_assert((STGM_TRANSACTED | STGM_CONVERT) == 0x30000);
// Reading has no bit of its own because STGM_READ is 0. That leaves 0x10, exclusive sharing, as
// the whole of the stream mode, and makes a bare STGM_TRANSACTED a request to read.
static_assert(STGM_TRANSACTED == 0x10000 && kReadStreamMode == 0x10);

// One row of the table: the mode handed to StgCreateDocfile and the exact HRESULT it must give
// back.
struct ModeCase {
  DWORD mode;
  HRESULT create;
};

// Joins the shared fixture with a ModeCase parameter, so each row runs as a test of its own with
// its own fixture object.
class CreateModes : public StorageTest, public ::testing::WithParamInterface<ModeCase> {};

// The first three rows are accepted, the others refused. Among those, one lacks STGM_TRANSACTED; 3
// is no access mode, since read, write and read-write are 0, 1 and 2; STGM_READ gives no right to
// write; CREATE and CONVERT contradict each other; and 0x50 lies past the last sharing value,
// 0x40.
INSTANTIATE_TEST_SUITE_P(
    Table, CreateModes,
    ::testing::Values(
        ModeCase{kSaveMode, S_OK}, ModeCase{STGM_TRANSACTED | STGM_CREATE | STGM_WRITE, S_OK},
        ModeCase{STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, S_OK},
        ModeCase{STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, STG_E_INVALIDFLAG},
        ModeCase{STGM_TRANSACTED | STGM_CREATE | 3, STG_E_INVALIDFLAG},
        ModeCase{STGM_TRANSACTED | STGM_CREATE | STGM_READ, STG_E_INVALIDFLAG},
        ModeCase{STGM_TRANSACTED | STGM_CREATE | STGM_CONVERT | STGM_READWRITE, STG_E_INVALIDFLAG},
        ModeCase{kSaveMode | STGM_SIMPLE, STG_E_INVALIDFLAG},
        ModeCase{kSaveMode | STGM_DELETEONRELEASE, STG_E_INVALIDFLAG},
        ModeCase{kSaveMode | STGM_PRIORITY, STG_E_INVALIDFLAG},
        ModeCase{STGM_TRANSACTED | STGM_CREATE | STGM_READWRITE | 0x50, STG_E_INVALIDFLAG}));

// The third row has no STGM_CREATE, so its S_OK depends on mode.stg not existing yet. No row
// commits, which means success here speaks for the mode check and not for a written file.
TEST_P(CreateModes, ModeIsTakenOrRefused) {
  ComPtr<IStorage> storage;
  EXPECT_EQ(StgCreateDocfile(Wide(File("mode.stg")).c_str(), GetParam().mode, 0, storage.put()),
            GetParam().create);
  // The out pointer must agree with the result: a storage on success, none on refusal.
  EXPECT_EQ(bool(storage), SUCCEEDED(GetParam().create));
}

// Without STGM_CREATE an existing file is protected twice, once when the storage is created and
// again when it is committed.
TEST_F(StorageTest, CreateWithoutCreateFlagKeepsAnExistingFile) {
  WriteFileBytes(File("there.stg"), ByteVector(10, 1));
  ComPtr<IStorage> storage;
  // The file at the path holds ten plain bytes, not a storage. Its mere existence is enough for
  // the refusal.
  EXPECT_EQ(
      StgCreateDocfile(Wide(File("there.stg")).c_str(),
                       STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.put()),
      STG_E_FILEALREADYEXISTS);
  // Nor may a file appear there between the create and the commit.
  ASSERT_EQ(
      StgCreateDocfile(Wide(File("new.stg")).c_str(),
                       STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.put()),
      S_OK);
  // The create above succeeded while the path was free. Writing the file now means an existence
  // check made at creation alone would let the commit overwrite it.
  WriteFileBytes(File("new.stg"), ByteVector(10, 2));
  EXPECT_EQ(storage->Commit(STGC_DEFAULT), STG_E_FILEALREADYEXISTS);
  EXPECT_TRUE(ReadFileBytes(File("new.stg")) == ByteVector(10, 2));
  // The refused commit must leave no temporary file either, so the folder holds just the two files
  // written by the test.
  EXPECT_EQ(FolderEntries(Folder()), (std::vector<std::string>{"new.stg", "there.stg"}));
}

// StgOpenStorage takes a narrower set of modes than StgCreateDocfile: the accepted ones read, and
// the rows asking for writing, creating, converting or priority get STG_E_INVALIDFLAG.
TEST_F(StorageTest, OpenModes) {
  WriteStorageFile(File("file.stg"), {{u"a", Pattern(5, 1)}});
  const std::u16string path = Wide(File("file.stg"));
  // The second and third rows succeed without STGM_TRANSACTED, which creation insists on.
  // STGM_READWRITE is refused even with STGM_TRANSACTED, so a file cannot be opened here for
  // changing in place.
  const struct {
    DWORD mode;
    HRESULT expected;
  } cases[] = {
      {STGM_TRANSACTED, S_OK},
      {STGM_READ | STGM_SHARE_EXCLUSIVE, S_OK},
      {STGM_READ | STGM_SHARE_DENY_WRITE, S_OK},
      {STGM_TRANSACTED | STGM_READWRITE, STG_E_INVALIDFLAG},
      {STGM_WRITE | STGM_SHARE_EXCLUSIVE, STG_E_INVALIDFLAG},
      {STGM_TRANSACTED | STGM_CREATE, STG_E_INVALIDFLAG},
      {STGM_TRANSACTED | STGM_CONVERT, STG_E_INVALIDFLAG},
      {STGM_TRANSACTED | STGM_PRIORITY, STG_E_INVALIDFLAG},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that one case's storage is released before the next case opens
    // the same path.
    ComPtr<IStorage> storage;
    EXPECT_EQ(StgOpenStorage(path.c_str(), nullptr, c.mode, nullptr, 0, storage.put()), c.expected)
        << std::hex << c.mode;
    EXPECT_EQ(bool(storage), c.expected == S_OK);
  }
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_TRANSACTED, nullptr, 0, storage.put()),
            S_OK);
  ComPtr<IStorage> other;
  // The second argument asks to reopen from an earlier storage. A valid, open one is passed, so
  // the refusal is about the argument being used at all.
  EXPECT_EQ(StgOpenStorage(path.c_str(), storage.get(), STGM_TRANSACTED, nullptr, 0, other.put()),
            STG_E_INVALIDPARAMETER);
  // An exclusion list holding nothing but its null terminator excludes no element, yet it is
  // refused too: the pointer itself has to be null.
  OLECHAR* exclude[] = {nullptr};
  EXPECT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_TRANSACTED, exclude, 0, other.put()),
            STG_E_INVALIDPARAMETER);
  EXPECT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_TRANSACTED, nullptr, 0, nullptr),
            STG_E_INVALIDPOINTER);
}

// Refusals come from the storage and from the stream opened in it, and the file's bytes are
// compared before and after.
TEST_F(StorageTest, ReadOnlyStorageRefusesChangesAndLeavesTheFile) {
  WriteStorageFile(File("ro.stg"), {{u"a", Pattern(5, 1)}});
  const ByteVector before = ReadFileBytes(File("ro.stg"));
  ComPtr<IStorage> storage = OpenForReading(File("ro.stg"));
  ASSERT_TRUE(storage);
  ComPtr<IStream> stream;
  // The mode is the one new streams normally use, so STG_E_ACCESSDENIED comes from the storage
  // being read-only and not from a bad flag.
  EXPECT_EQ(storage->CreateStream(u"b", kNewStreamMode, 0, 0, stream.put()), STG_E_ACCESSDENIED);
  EXPECT_EQ(
      storage->OpenStream(u"a", nullptr, STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, stream.put()),
      STG_E_ACCESSDENIED);
  // STGM_READ is 0, so this mode lacks STGM_SHARE_EXCLUSIVE. That makes it an invalid flag, a
  // different answer from the denied access above.
  EXPECT_EQ(storage->OpenStream(u"a", nullptr, STGM_READ, 0, stream.put()), STG_E_INVALIDFLAG);
  EXPECT_EQ(storage->Commit(STGC_DEFAULT), STG_E_ACCESSDENIED);
  // This one has to succeed, because the write below needs a stream that is really open.
  ASSERT_EQ(storage->OpenStream(u"a", nullptr, kReadStreamMode, 0, stream.put()), S_OK);
  const uint8_t byte = 0;
  EXPECT_EQ(stream->Write(&byte, 1, nullptr), STG_E_ACCESSDENIED);
  // Both are released before the comparison, so a write made during release would show up as well.
  stream = nullptr;
  storage = nullptr;
  EXPECT_TRUE(ReadFileBytes(File("ro.stg")) == before);
}

// S_FALSE means the file could be read and is no storage. Paths that cannot be examined get an
// error code instead, so a caller testing with SUCCEEDED alone would take a text file for a
// storage.
TEST_F(StorageTest, IsStorageFileAnswers) {
  WriteStorageFile(File("real.stg"), {{u"a", Pattern(5, 1)}});
  WriteFileBytes(File("text.txt"), ByteVector{'h', 'e', 'l', 'l', 'o', '\n'});
  WriteFileBytes(File("empty"), {});
  // Three bytes are too few for the format's eight-byte signature. A file that ends early is a
  // plain no, not a read error.
  WriteFileBytes(File("short"), ByteVector{0xD0, 0xCF, 0x11});
  fs::create_directory(File("folder"));
  // 0xD800 opens a surrogate pair, but u'b' does not complete it. The name is not valid UTF-16 and
  // has no UTF-8 path to look up.
  const OLECHAR lone[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(StgIsStorageFile(Wide(File("real.stg")).c_str()), S_OK);
  EXPECT_EQ(StgIsStorageFile(Wide(File("text.txt")).c_str()), S_FALSE);
  EXPECT_EQ(StgIsStorageFile(Wide(File("empty")).c_str()), S_FALSE);
  EXPECT_EQ(StgIsStorageFile(Wide(File("short")).c_str()), S_FALSE);
  EXPECT_EQ(StgIsStorageFile(Wide(File("missing")).c_str()), STG_E_FILENOTFOUND);
  // Here a regular file stands where a folder is needed, which is told apart from a last component
  // that does not exist.
  EXPECT_EQ(StgIsStorageFile(Wide(File("text.txt/x")).c_str()), STG_E_PATHNOTFOUND);
  EXPECT_EQ(StgIsStorageFile(Wide(File("folder")).c_str()), STG_E_ACCESSDENIED);
  EXPECT_EQ(StgIsStorageFile(nullptr), STG_E_INVALIDNAME);
  EXPECT_EQ(StgIsStorageFile(u""), STG_E_INVALIDNAME);
  EXPECT_EQ(StgIsStorageFile(lone), STG_E_INVALIDNAME);
}

// Neither path is a regular file, and reading one like a regular file could block or never reach
// an end.
TEST_F(StorageTest, PipesAndDevicesAreNotReadAsFiles) {
  // Nothing opens the other end. An ordinary blocking open for reading would wait for a writer and
  // hang the test.
  ASSERT_EQ(mkfifo(File("fifo").c_str(), 0600), 0);
  EXPECT_EQ(StgIsStorageFile(Wide(File("fifo")).c_str()), STG_E_ACCESSDENIED);  // not waited for
  ComPtr<IStorage> storage;
  // /dev/zero delivers bytes without end, so a reader that loaded it whole would never finish.
  EXPECT_EQ(StgOpenStorage(u"/dev/zero", nullptr, STGM_TRANSACTED, nullptr, 0, storage.put()),
            STG_E_ACCESSDENIED);
}

// Conversion without write access gives a read-only view: the file's bytes appear as one stream
// named CONTENTS while the file itself stays as it was.
TEST_F(StorageTest, ConvertPresentsAPlainFileAsContents) {
  const ByteVector text = {'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'};
  WriteFileBytes(File("plain.txt"), text);
  ComPtr<IStorage> storage;
  // STG_S_CONVERTED is a success code other than S_OK. Code comparing with S_OK would take this
  // conversion for a failure.
  ASSERT_EQ(StgCreateDocfile(Wide(File("plain.txt")).c_str(), STGM_TRANSACTED | STGM_CONVERT, 0,
                             storage.put()),
            STG_S_CONVERTED);
  EXPECT_EQ(ListElements(storage.get()),
            (std::vector<Listed>{{u"CONTENTS", STGTY_STREAM, text.size()}}));
  EXPECT_TRUE(ReadStreamBytes(storage.get(), u"CONTENTS") == text);
  ComPtr<IStream> stream;
  // A program looking for its own stream in a converted file gets the ordinary not-found answer.
  EXPECT_EQ(storage->OpenStream(u"Animation", nullptr, kReadStreamMode, 0, stream.put()),
            STG_E_FILENOTFOUND);
  EXPECT_EQ(storage->CreateStream(u"x", kNewStreamMode, 0, 0, stream.put()), STG_E_ACCESSDENIED);
  EXPECT_EQ(storage->Commit(STGC_DEFAULT), STG_E_ACCESSDENIED);
  storage = nullptr;
  // Compared after the release, so neither the conversion, the refused commit nor the release has
  // turned the text into a compound file.
  EXPECT_TRUE(ReadFileBytes(File("plain.txt")) == text);
  EXPECT_EQ(FolderEntries(Folder()), (std::vector<std::string>{"plain.txt"}));

  // An empty file converts to an empty CONTENTS; a missing one is not found.
  WriteFileBytes(File("empty"), {});
  ASSERT_EQ(StgCreateDocfile(Wide(File("empty")).c_str(), STGM_TRANSACTED | STGM_CONVERT, 0,
                             storage.put()),
            STG_S_CONVERTED);
  EXPECT_EQ(ListElements(storage.get()), (std::vector<Listed>{{u"CONTENTS", STGTY_STREAM, 0}}));
  EXPECT_EQ(StgCreateDocfile(Wide(File("missing")).c_str(), STGM_TRANSACTED | STGM_CONVERT, 0,
                             storage.put()),
            STG_E_FILENOTFOUND);
  fs::create_directory(File("folder"));
  EXPECT_EQ(StgCreateDocfile(Wide(File("folder")).c_str(), STGM_TRANSACTED | STGM_CONVERT, 0,
                             storage.put()),
            STG_E_ACCESSDENIED);
}

// With STGM_READWRITE added, the same conversion can be extended and committed, and the file is
// then replaced by a compound file.
TEST_F(StorageTest, WritableConversionCommitsACompoundFile) {
  // 7000 bytes lie above the format's 4096-byte cutoff, so CONTENTS is stored in ordinary sectors,
  // while the 30 bytes added later belong in the mini stream.
  const ByteVector old = Pattern(7000, 3);
  WriteFileBytes(File("old.bin"), old);
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfile(Wide(File("old.bin")).c_str(),
                             STGM_TRANSACTED | STGM_CONVERT | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                             0, storage.put()),
            STG_S_CONVERTED);
  // The temporary stream pointer lasts until the end of this statement, so the stream is released
  // before the commit.
  WriteAllBytes(NewStream(storage.get(), u"Added").get(), Pattern(30, 4));
  ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
  storage = nullptr;
  storage = OpenForReading(File("old.bin"));
  ASSERT_TRUE(storage);
  // "Added" comes first because the format puts shorter names first: five characters against
  // eight.
  EXPECT_EQ(ListElements(storage.get()),
            (std::vector<Listed>{{u"Added", STGTY_STREAM, 30}, {u"CONTENTS", STGTY_STREAM, 7000}}));
  EXPECT_TRUE(ReadStreamBytes(storage.get(), u"CONTENTS") == old);
}

// Something that exists but is no storage answers STG_E_FILEALREADYEXISTS, a code that reads oddly
// for an open but which callers can tell from a missing file.
TEST_F(StorageTest, OpeningWhatIsNotACompoundFile) {
  WriteFileBytes(File("text.txt"), ByteVector(600, 'x'));
  WriteFileBytes(File("empty"), {});
  fs::create_directory(File("folder"));
  HRESULT hr = S_OK;
  EXPECT_FALSE(OpenForReading(File("text.txt"), &hr));
  EXPECT_EQ(hr, STG_E_FILEALREADYEXISTS);
  EXPECT_FALSE(OpenForReading(File("empty"), &hr));
  EXPECT_EQ(hr, STG_E_FILEALREADYEXISTS);
  EXPECT_FALSE(OpenForReading(File("folder"), &hr));
  EXPECT_EQ(hr, STG_E_ACCESSDENIED);
  EXPECT_FALSE(OpenForReading(File("missing"), &hr));
  EXPECT_EQ(hr, STG_E_FILENOTFOUND);
  // A missing parent folder gives the same answer as a missing file when opening. Creating below a
  // missing folder answers STG_E_PATHNOTFOUND instead.
  EXPECT_FALSE(OpenForReading(File("missing/deeper"), &hr));
  EXPECT_EQ(hr, STG_E_FILENOTFOUND);
  EXPECT_FALSE(OpenForReading(File("text.txt/deeper"), &hr));
  EXPECT_EQ(hr, STG_E_PATHNOTFOUND);
  ComPtr<IStorage> storage;
  EXPECT_EQ(StgOpenStorage(nullptr, nullptr, STGM_TRANSACTED, nullptr, 0, storage.put()),
            STG_E_INVALIDNAME);
  // A single component of 5000 characters exceeds Linux's limits for a name (255 bytes) and a path
  // (4096), and is reported as a bad name, not as a missing file.
  EXPECT_EQ(StgOpenStorage(Wide(File(std::string(5000, 'n'))).c_str(), nullptr, STGM_TRANSACTED,
                           nullptr, 0, storage.put()),
            STG_E_INVALIDNAME);
}

// These failures must come from StgCreateDocfile itself, before there is a storage to commit.
TEST_F(StorageTest, CreatingWhereNoFileCanBe) {
  fs::create_directory(File("folder"));
  WriteFileBytes(File("plain"), {});
  // 0xDC00 is the second half of a surrogate pair with no first half before it. The folder part is
  // valid, so the refusal is about the name.
  const OLECHAR lone[] = {u'/', u't', u'm', u'p', u'/', 0xDC00, 0};
  const struct {
    std::u16string path;
    HRESULT expected;
  } cases[] = {
      {Wide(File("folder")), STG_E_ACCESSDENIED},
      {Wide(File("missing/x.stg")), STG_E_PATHNOTFOUND},
      {Wide(File("plain/x.stg")), STG_E_PATHNOTFOUND},
      {lone, STG_E_INVALIDNAME},
      {u"", STG_E_INVALIDNAME},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    ComPtr<IStorage> storage;
    // The row number labels a failure, since the UTF-16 path has no ordinary stream output.
    EXPECT_EQ(StgCreateDocfile(c.path.c_str(), kSaveMode, 0, storage.put()), c.expected) << i;
    EXPECT_FALSE(storage);
  }
  ComPtr<IStorage> storage;
  EXPECT_EQ(StgCreateDocfile(nullptr, kSaveMode, 0, storage.put()), STG_E_INVALIDNAME);
  // The third argument is reserved and must be 0. Path and mode are valid here, so the refusal can
  // be traced to it.
  EXPECT_EQ(StgCreateDocfile(Wide(File("x")).c_str(), kSaveMode, 1, storage.put()),
            STG_E_INVALIDPARAMETER);
  EXPECT_EQ(StgCreateDocfile(Wide(File("x")).c_str(), kSaveMode, 0, nullptr), STG_E_INVALIDPOINTER);
  // None of the refused calls may leave a file behind, "x" included.
  EXPECT_EQ(FolderEntries(Folder()), (std::vector<std::string>{"folder", "plain"}));
}

}  // namespace
}  // namespace storage_test
