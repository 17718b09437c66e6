// Registry hive files, read as the registry reads them: the input is the file of the
// HKEY_CURRENT_USER hive in a registry directory of its own, and the keys are walked
// through the registry functions (RegEnumKeyExW, RegOpenKeyExW, RegQueryValueExW of each
// key's default value). Then a change (a key made and deleted again) makes the registry
// write the hive in its own form:
//   - a file the registry refuses (ERROR_REGISTRY_CORRUPT) is never overwritten;
//   - a file it reads is rewritten with the same keys and default values, and that form,
//     read and rewritten the same way, comes out byte for byte the same.
#include "fuzz_support.h"
#include "platform/registry.h"
#include "support/files.h"
#include "support/scratch_dir.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* kHive = "HKEY_CURRENT_USER.reg";

std::unique_ptr<test_support::ScratchDir>& Root() {
  static std::unique_ptr<test_support::ScratchDir> root;
  return root;
}

// What the walk saw: each key's path and its default value, in order; empty when the hive
// could not be read.
struct Walk {
  LONG result = ERROR_SUCCESS;
  std::u16string listing;
};

void WalkKey(HKEY key, const std::u16string& path, Walk& walk, int depth) {
  DWORD type = 0, size = 0;
  LONG result = RegQueryValueExW(key, u"", nullptr, &type, nullptr, &size);
  walk.listing += path + u"|" + std::u16string(1, char16_t(u'0' + (result == ERROR_SUCCESS)));
  if (result == ERROR_SUCCESS) {
    FUZZ_CHECK(size <= (1u << 22));
    std::u16string data((size + 1) / 2, u'\0');
    DWORD got = size;
    FUZZ_CHECK(RegQueryValueExW(key, u"", nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                                &got) == ERROR_SUCCESS);
    FUZZ_CHECK(got == size);
    walk.listing += u"=" + std::u16string(1, char16_t(u'0' + type)) + data;
  }
  walk.listing += u"\n";
  for (DWORD index = 0;; ++index) {
    char16_t name[256];
    DWORD length = 256;
    result = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    FUZZ_CHECK(result == ERROR_SUCCESS);
    FUZZ_CHECK(length < 256);
    HKEY child = nullptr;
    const std::u16string childName(name, length);
    FUZZ_CHECK(RegOpenKeyExW(key, childName.c_str(), 0, KEY_READ, &child) == ERROR_SUCCESS);
    FUZZ_CHECK(depth < 1000);
    WalkKey(child, path + u"\\" + childName, walk, depth + 1);
    RegCloseKey(child);
  }
}

struct Read {
  Walk walk;
  bool written = false;  // the probe change was written
  std::string file;      // the hive file afterwards
};

// The hive file holding `text` in a registry directory that no read has cached yet.
Read ReadHive(const std::string& text) {
  static unsigned run = 0;
  const fs::path directory = Root()->path() / std::to_string(run++ % 2);
  fs::create_directories(directory);
  for (const auto& entry : fs::directory_iterator(directory)) fs::remove(entry.path());
  test_support::WriteFileBytes(directory / kHive, text);
  setenv("STRATIX_REGISTRY_DIR", directory.c_str(), 1);

  Read read;
  DWORD index = 0;
  char16_t name[256];
  DWORD length = 256;
  const LONG first =
      RegEnumKeyExW(HKEY_CURRENT_USER, index, name, &length, nullptr, nullptr, nullptr, nullptr);
  if (first != ERROR_SUCCESS && first != ERROR_NO_MORE_ITEMS) {
    read.walk.result = first;
  } else {
    WalkKey(HKEY_CURRENT_USER, u"", read.walk, 0);
  }

  HKEY probe = nullptr;
  const LONG made = RegCreateKeyExW(HKEY_CURRENT_USER, u"fuzz probe", 0, nullptr, 0, KEY_ALL_ACCESS,
                                    nullptr, &probe, nullptr);
  if (made == ERROR_SUCCESS) {
    RegCloseKey(probe);
    FUZZ_CHECK(RegDeleteKeyW(HKEY_CURRENT_USER, u"fuzz probe") == ERROR_SUCCESS);
    read.written = true;
  }
  read.file = test_support::ReadFileBytes(directory / kHive);
  return read;
}

// The hive text without its "generation N" line: every write counts the generation up, so
// two rewrites of the same keys differ in that line alone.
std::string WithoutGeneration(const std::string& file) {
  const std::size_t at = file.find("\ngeneration ");
  if (at == std::string::npos) return file;
  const std::size_t end = file.find('\n', at + 1);
  return file.substr(0, at) + (end == std::string::npos ? "" : file.substr(end));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Root() = std::make_unique<test_support::ScratchDir>("stratix-fuzz-hives");
  FUZZ_CHECK(Root()->ok());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Read first = ReadHive(text);
  if (first.walk.result != ERROR_SUCCESS) {
    FUZZ_CHECK(first.walk.result == ERROR_REGISTRY_CORRUPT);
    FUZZ_CHECK(!first.written);
    FUZZ_CHECK(first.file == text);
    return 0;
  }
  FUZZ_CHECK(first.written);
  const Read second = ReadHive(first.file);
  FUZZ_CHECK(second.walk.result == ERROR_SUCCESS);
  FUZZ_CHECK(second.walk.listing == first.walk.listing);
  FUZZ_CHECK(second.written);
  FUZZ_CHECK(WithoutGeneration(second.file) == WithoutGeneration(first.file));
  return 0;
}
