// Points the registry at a fresh temporary directory for each test and removes it after;
// text values written and read in one call.
#pragma once

#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six trailing X characters in place, so pattern has to be a writable
    // string that ends in them, and dir_ can take its value only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "platform-registry-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The 1 replaces a value already in the environment. The variable belongs to the whole
    // process, so two of these tests cannot run at once on different threads.
    ASSERT_EQ(setenv("STRATIX_REGISTRY_DIR", dir_.c_str(), 1), 0);
  }
  void TearDown() override {
    unsetenv("STRATIX_REGISTRY_DIR");
    std::error_code ec;
    // With ec passed, a directory that cannot be removed neither throws nor fails the test.
    std::filesystem::remove_all(dir_, ec);
  }

  std::filesystem::path hive_file(const char* name = "HKEY_CLASSES_ROOT.reg") const {
    return dir_ / name;
  }
  static std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  std::filesystem::path dir_;
};

// Owns an open key in a test.
class Key {
 public:
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  // Hands out the raw slot without closing what it holds, so call it only on an empty Key.
  HKEY* put() { return &key_; }
  HKEY get() const { return key_; }
  // Gives up ownership: key_ becomes null, so the destructor does not close the handle a second
  // time.
  HKEY release() { return std::exchange(key_, nullptr); }

 private:
  HKEY key_ = nullptr;
};

inline LONG set_text(HKEY key, const char16_t* name, const std::u16string& text) {
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        DWORD((text.size() + 1) * sizeof(char16_t)));
}

// The text value, "missing", or the error code as text ("error 2").
inline std::u16string read_text(HKEY root, const char16_t* path, const char16_t* name) {
  Key key;
  if (LONG e = RegOpenKeyExW(root, path, 0, KEY_READ, key.put()); e != ERROR_SUCCESS) {
    const std::string code = std::to_string(e);
    return u"error " + std::u16string(code.begin(), code.end());
  }
  std::u16string buffer(512, u'\0');
  // Bytes, not characters: 512 * 2 = 1024, enough for 511 characters and the NUL.
  DWORD size = DWORD(buffer.size() * sizeof(char16_t));
  if (RegQueryValueExW(key.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()),
                       &size) != ERROR_SUCCESS)
    return u"missing";
  // The size that comes back counts the NUL, so 8 bytes give 8 / 2 - 1 = 3 characters.
  buffer.resize(size / sizeof(char16_t) - 1);
  return buffer;
}

// Creates root\path and sets its text value name.
inline LONG write_text(HKEY root, const char16_t* path, const char16_t* name,
                       const std::u16string& text) {
  Key key;
  if (LONG e = RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr);
      e != ERROR_SUCCESS)
    return e;
  return set_text(key.get(), name, text);
}
