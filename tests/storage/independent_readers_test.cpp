// Other readers of the format check what we write, and we read what another writer writes:
// python3-olefile (through /usr/bin/python3), olecfinfo / olecfexport (libolecf-utils) and
// gsf list / cat / createole (libgsf-bin), run as programs (support/compound_file_readers.h).
// A test skips when its tool is not installed (scripts/bootstrap installs them).
#include "cfb_builder.h"
#include "support/compound_file_readers.h"

#include <algorithm>

namespace storage_test {
namespace {

// Checks the storage code against programs that share none of its tests' own readers. In one
// direction a set of named streams is written with WriteStorageFile and an outside tool must list
// and extract the same bytes; in the other, a file made by gsf or by CfbBuilder is opened with
// OpenForReading and compared with the contents it was made from. A further pair of tests hands
// files to a script that judges the shape of the sibling trees, one with trees it must accept and
// one with a tree it must reject.
constexpr const char* kPython = test_support::kPythonProgram;
constexpr const char* kGsf = test_support::kGsfProgram;
using test_support::HaveOlefile;

// STORAGE_TEST_SCRIPTS is a macro that has to come from the build as a string: the directory that
// holds the scripts.
std::string Script(const char* name) { return std::string(STORAGE_TEST_SCRIPTS) + "/" + name; }

using Contents = test_support::StreamContents;

// Going through fs::path turns the narrow names into the UTF-16 that the storage calls take.
std::vector<NamedBytes> ToStreams(const Contents& contents) {
  std::vector<NamedBytes> streams;
  for (const auto& [name, bytes] : contents) streams.push_back({fs::path(name).u16string(), bytes});
  return streams;
}

// Streams on the format's boundaries: empty, one byte, one and two mini sectors around 64,
// the mini stream cutoff at 4096, and 10 MB, which needs DIFAT sectors.
const Contents& BoundaryContents() {
  // Built on first use and then shared by the tests, so the 10 MB pattern is made once. A test
  // that needs a variant has to copy it.
  static const Contents contents = [] {
    Contents c;
    for (std::size_t size : {0, 1, 63, 64, 4095, 4096, 4097})
      c["Size" + std::to_string(size)] = Pattern(size, uint32_t(size));
    // With 512-byte sectors this is 20480 sectors. One FAT sector maps 128 of them, so 160 are
    // needed, more than the 109 that the header can list.
    c["Size10MB"] = Pattern(10u << 20, 10);
    return c;
  }();
  return contents;
}

const Contents& TwoHundredContents() {
  // The sizes fall on both sides of the 4096 cutoff: stream 0 is empty, stream 7 has 4291 bytes,
  // and stream 10 has 6130 % 6000 = 130.
  static const Contents contents = [] {
    Contents c;
    for (int i = 0; i < 200; ++i)
      c["Stream" + std::to_string(i)] = Pattern((i * 613) % 6000, uint32_t(i));
    return c;
  }();
  return contents;
}

class IndependentReaders : public StorageTest {
 protected:
  void ExpectOlefileReads(const fs::path& file, const Contents& expected) {
    test_support::ExpectOlefileReads(file, Folder(), expected);
  }
  void ExpectOlecfReads(const fs::path& file, const Contents& expected) {
    test_support::ExpectOlecfReads(file, Folder(), expected);
  }
  void ExpectGsfReads(const fs::path& file, const Contents& expected) {
    test_support::ExpectGsfReads(file, expected);
  }
  static void ExpectSame(const Contents& read, const Contents& expected) {
    test_support::ExpectSameStreams(read, expected);
  }

  // Our file of `contents`, written once per test.
  fs::path Written(const std::string& name, const Contents& contents) {
    const fs::path path = File(name);
    WriteStorageFile(path, ToStreams(contents));
    return path;
  }
};

TEST_F(IndependentReaders, OlefileListsAndExtractsExactlyWhatWeWrote) {
  // The check comes first because GTEST_SKIP returns from the test at once, before any file is
  // written.
  if (!HaveOlefile()) GTEST_SKIP() << "python3-olefile is not installed";
  ExpectOlefileReads(Written("boundaries.stg", BoundaryContents()), BoundaryContents());
  ExpectOlefileReads(Written("two-hundred.stg", TwoHundredContents()), TwoHundredContents());
}

TEST_F(IndependentReaders, OlecfListsAndExportsExactlyWhatWeWrote) {
  if (!test_support::HaveOlecf())
    GTEST_SKIP() << "libolecf-utils is not installed";
  ExpectOlecfReads(Written("boundaries.stg", BoundaryContents()), BoundaryContents());
  ExpectOlecfReads(Written("two-hundred.stg", TwoHundredContents()), TwoHundredContents());
}

TEST_F(IndependentReaders, GsfListsAndCatsExactlyWhatWeWrote) {
  if (!ProgramExists(kGsf)) GTEST_SKIP() << "libgsf-bin is not installed";
  ExpectGsfReads(Written("boundaries.stg", BoundaryContents()), BoundaryContents());
  ExpectGsfReads(Written("two-hundred.stg", TwoHundredContents()), TwoHundredContents());
}

// Names of varied length and case, given to the writer out of order.
std::vector<NamedBytes> Siblings(int count) {
  std::vector<NamedBytes> streams;
  for (int i = 0; i < count; ++i) {
    std::u16string name;
    // Spells a number in base 26, lowest digit first, in alternating case. 100003 is prime, so the
    // numbers differ for every i below it, and the names stay distinct even when case is ignored,
    // as siblings must. For i = 1 the number is 7920, whose digits 16, 18, 11 give "qSl", and the
    // final digit makes it "qSl1".
    for (int v = (i * 7919) % 100003 + 1, k = 0; v > 0; v /= 26, ++k)
      name += char16_t((k % 2 ? u'A' : u'a') + v % 26);
    if (i % 5 == 0) name += u"\u00e4";  // beyond ASCII: upper-cased as well
    streams.push_back({name + char16_t(u'0' + i % 10), Pattern(i % 100, uint32_t(i))});
  }
  return streams;
}

TEST_F(IndependentReaders, SiblingTreesAreOrderedRedBlackTrees) {
  if (!HaveOlefile()) GTEST_SKIP() << "python3-olefile is not installed";
  std::vector<std::string> argv = {kPython, Script("check_sibling_trees.py")};
  // Many counts lie around powers of two, where a balanced tree fills up or starts a new level.
  // The files are collected into one command line, so the script runs once for all of them.
  for (int count : {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 31, 32, 33, 100, 200, 1000}) {
    const fs::path path = File("tree" + std::to_string(count) + ".stg");
    WriteStorageFile(path, Siblings(count));
    argv.push_back(path);
  }
  const ProgramRun run = RunProgram(argv);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "ok\n");
}

TEST_F(IndependentReaders, TheTreeCheckRejectsAnUnbalancedTree) {
  // The check means something: a list of siblings all black is no red-black tree.
  if (!HaveOlefile()) GTEST_SKIP() << "python3-olefile is not installed";
  CfbBuilder b;
  // The names b, c, d are in order, so only the shape is wrong: below the first entry the left
  // side is empty while the right side holds two black nodes.
  for (uint32_t i = 1; i <= 3; ++i) {
    EntryPlan e;
    e.name = std::u16string(1, char16_t(u'a' + i));
    e.right = i < 3 ? i + 1 : kNone;
    b.entries.push_back(e);
  }
  b.entries[0].child = 1;
  WriteFileBytes(File("list.stg"), b.Build().bytes);
  EXPECT_NE(RunProgram({kPython, Script("check_sibling_trees.py"), File("list.stg")}).status, 0);
}

TEST_F(IndependentReaders, WeReadWhatGsfWrites) {
  if (!ProgramExists(kGsf)) GTEST_SKIP() << "libgsf-bin is not installed";
  // A copy, as the shared set must not change. 8 MB are 16384 sectors and take 128 FAT sectors, so
  // this file still needs the DIFAT.
  Contents contents = BoundaryContents();
  contents.erase("Size10MB");
  contents["Size8MB"] = Pattern(8u << 20, 8);  // more than 109 FAT sectors
  for (int i = 0; i < 200; ++i) contents["Small" + std::to_string(i)] = Pattern(i * 7, uint32_t(i));
  const fs::path input = Folder() / "input";
  fs::create_directory(input);
  std::vector<std::string> argv = {kGsf, "createole", File("gsf.ole")};
  // The output file comes first in the arguments, then one input file per stream. Each input is
  // named like its stream, since the names read back are compared with these keys.
  for (const auto& [name, bytes] : contents) {
    WriteFileBytes(input / name, bytes);
    argv.push_back(input / name);
  }
  ASSERT_EQ(RunProgram(argv).status, 0);
  ComPtr<IStorage> storage = OpenForReading(File("gsf.ole"));
  ASSERT_TRUE(storage);
  Contents read;
  for (const Listed& l : ListElements(storage.get())) {
    EXPECT_EQ(l.type, STGTY_STREAM);
    read[Utf8(l.name)] = ReadStreamBytes(storage.get(), l.name);
  }
  ExpectSame(read, contents);
}

TEST_F(IndependentReaders, CraftedVersion4FilesReadAsOlefileReadsThem) {
  if (!HaveOlefile()) GTEST_SKIP() << "python3-olefile is not installed";
  CfbBuilder b(4);
  Contents contents;
  std::vector<uint32_t> order;
  // In the format's order: shorter names first.
  for (std::size_t size : {0, 10, 4095, 4096, 70000}) {
    const std::string name = "V4-" + std::to_string(size);
    contents[name] = Pattern(size, uint32_t(size) + 1);
  }
  // Holds pointers into contents, which therefore must not change until the streams are added. The
  // plain comparison needs no case folding, as the names differ only in digits and length.
  std::vector<std::pair<std::string, const ByteVector*>> sorted;
  for (const auto& [name, bytes] : contents) sorted.push_back({name, &bytes});
  std::sort(sorted.begin(), sorted.end(), [](const auto& x, const auto& y) {
    return x.first.size() != y.first.size() ? x.first.size() < y.first.size() : x.first < y.first;
  });
  // AddStream returns the entry's index, so order lists the indexes in sibling order, as
  // LinkBalanced needs them.
  for (const auto& [name, bytes] : sorted)
    order.push_back(b.AddStream(fs::path(name).u16string(), *bytes));
  LinkBalanced(b.entries, order, 0);
  WriteFileBytes(File("v4.stg"), b.Build().bytes);
  ExpectOlefileReads(File("v4.stg"), contents);
  ComPtr<IStorage> storage = OpenForReading(File("v4.stg"));
  ASSERT_TRUE(storage);
  Contents read;
  for (const Listed& l : ListElements(storage.get()))
    read[Utf8(l.name)] = ReadStreamBytes(storage.get(), l.name);
  ExpectSame(read, contents);
}

}  // namespace
}  // namespace storage_test
