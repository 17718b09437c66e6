/*
 * Checks a compound file by running other programs on it and parsing what they print or extract.
 * The olefile and olecf checks gather extracted files into a map for ExpectSameStreams, while the
 * gsf check compares one concatenated output. A run must exit with status 0 before its output is
 * used. ASSERT macros return only from the function they stand in, so a fatal failure ends that
 * check and not its caller.
 */
#include "support/compound_file_readers.h"

#include "support/programs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace test_support {

namespace fs = std::filesystem;

namespace {

ByteVector FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return ByteVector(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Splits "a<separator>b" lines.
std::vector<std::vector<std::string>> Lines(const std::string& text, char separator) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    // An empty line yields no fields at all, so callers check the field count before indexing.
    // With '\n' as separator each line comes back whole, as a single field.
    for (std::string field; std::getline(parts, field, separator);) fields.push_back(field);
    lines.push_back(fields);
  }
  return lines;
}

std::map<std::string, uint64_t> SizesOf(const StreamContents& contents) {
  std::map<std::string, uint64_t> sizes;
  for (const auto& [name, bytes] : contents) sizes[name] = bytes.size();
  return sizes;
}

}  // namespace

// The interpreter alone is not enough, so the module is probed by importing it; a failed import
// gives a non-zero status.
bool HaveOlefile() {
  return ProgramExists(kPythonProgram) &&
         RunProgram({kPythonProgram, "-c", "import olefile"}).status == 0;
}

bool HaveOlecf() { return ProgramExists(kOlecfInfoProgram) && ProgramExists(kOlecfExportProgram); }

bool HaveGsf() { return ProgramExists(kGsfProgram); }

void ExpectOlefileReads(const fs::path& file, const fs::path& scratch,
                        const StreamContents& expected) {
  const fs::path out = scratch / ("olefile-" + file.filename().string());
  fs::create_directory(out);
  const ProgramRun run = RunProgram(
      {kPythonProgram, std::string(TEST_SUPPORT_SCRIPTS) + "/olefile_export.py", file, out});
  ASSERT_EQ(run.status, 0) << file;
  StreamContents read;
  for (const auto& fields : Lines(run.output, '\t')) {
    ASSERT_EQ(fields.size(), 3u);
    const ByteVector bytes = FileBytes(out / (fields[0] + ".bin"));
    // Compared as text, so a malformed size is a plain mismatch and not an exception from a number
    // parser.
    EXPECT_EQ(std::to_string(bytes.size()), fields[1]);
    read[fields[2]] = bytes;
  }
  ExpectSameStreams(read, expected);
}

void ExpectOlecfReads(const fs::path& file, const fs::path& scratch,
                      const StreamContents& expected) {
  const ProgramRun info = RunProgram({kOlecfInfoProgram, file});
  ASSERT_EQ(info.status, 0);
  // "  <name> (<size> bytes)" under "Storage and stream items:", after the root's line.
  std::map<std::string, uint64_t> sizes;
  bool items = false;
  for (const auto& fields : Lines(info.output, '\n')) {
    const std::string line = fields.empty() ? "" : fields[0];
    if (line.rfind("Storage and stream items:", 0) == 0) {
      items = true;
      continue;
    }
    if (!items || line.rfind("  ", 0) != 0) continue;
    // The last " (" is taken, so a name that contains one itself stays whole. For "  Data (120
    // bytes)" open is 6: the name is the 4 characters from index 2, and stoull reads 120 and stops
    // at the space.
    const std::size_t open = line.rfind(" (");
    ASSERT_NE(open, std::string::npos) << line;
    sizes[line.substr(2, open - 2)] = std::stoull(line.substr(open + 2));
  }
  EXPECT_EQ(sizes, SizesOf(expected));

  const fs::path target = scratch / ("olecf-" + file.filename().string());
  ASSERT_EQ(RunProgram({kOlecfExportProgram, "-t", target, file}).status, 0);
  StreamContents read;
  // Each entry is a folder named after its stream, with the bytes in StreamData.bin inside it.
  for (const auto& entry : fs::directory_iterator(target.string() + ".export"))
    read[entry.path().filename()] = FileBytes(entry.path() / "StreamData.bin");
  ExpectSameStreams(read, expected);
}

void ExpectGsfReads(const fs::path& file, const StreamContents& expected) {
  const ProgramRun list = RunProgram({kGsfProgram, "list", file});
  ASSERT_EQ(list.status, 0);
  // "f <size> <name>" per stream, "d ... *root*" for the root.
  std::map<std::string, uint64_t> sizes;
  for (const auto& fields : Lines(list.output, '\n')) {
    if (fields.empty() || fields[0].size() < 2 || fields[0][1] != ' ') continue;
    std::istringstream words(fields[0]);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // For "f 120 Data" the name is the last word and the size the one before it, which holds only
    // while names have no spaces.
    if (w[0] == "f") sizes[w.back()] = std::stoull(w[w.size() - 2]);
  }
  EXPECT_EQ(sizes, SizesOf(expected));

  std::vector<std::string> argv = {kGsfProgram, "cat", file};
  std::string concatenated;
  // The map's key order fixes both the argument order and the order of the expected bytes, so the
  // two must be built in the same loop.
  for (const auto& [name, bytes] : expected) {
    argv.push_back(name);
    concatenated.append(bytes.begin(), bytes.end());
  }
  const ProgramRun cat = RunProgram(argv);
  ASSERT_EQ(cat.status, 0);
  EXPECT_TRUE(cat.output == concatenated)
      << cat.output.size() << " bytes, not " << concatenated.size();
}

void ExpectSameStreams(const StreamContents& read, const StreamContents& expected) {
  // Equal counts, together with every expected name being found, rule out extra streams in read.
  ASSERT_EQ(read.size(), expected.size());
  for (const auto& [name, bytes] : expected) {
    auto it = read.find(name);
    ASSERT_NE(it, read.end()) << name;
    EXPECT_TRUE(it->second == bytes) << name;
  }
}

}  // namespace test_support
