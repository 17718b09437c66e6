/*
 * Walks a registry tree depth first and appends one line of text per finding to a single vector;
 * it can also empty a hive. RegistryLines opens the starting key and passes it to AddKey, which
 * lists the values through ValueText, then opens each sub-key and calls itself with the longer
 * path. A key that fails to open becomes an error line, and the walk goes on with its siblings.
 */
#include "registry_lines.h"

#include "platform/kernel.h"
#include "platform/ole.h"
#include "platform/text.h"

#include <cstring>
#include <utility>

namespace test_support {
namespace {

// Closes its key on scope exit; key_ stays null until an open fills it through put().
class OpenKey {
 public:
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  HKEY* put() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

std::string ValueText(DWORD type, const std::vector<BYTE>& data) {
  if (type == REG_DWORD && data.size() == sizeof(DWORD)) {
    DWORD number = 0;
    std::memcpy(&number, data.data(), sizeof number);
    return "dword " + std::to_string(number);
  }
  // Everything else is read as UTF-16, including a REG_DWORD of the wrong size. An odd last byte
  // is dropped (5 bytes give 2 units), and one trailing terminator is removed.
  std::u16string text(data.size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), data.data(), text.size() * sizeof(char16_t));
  if (!text.empty() && text.back() == u'\0') text.pop_back();
  return platform::Utf16ToUtf8(text);
}

void AddKey(HKEY key, const std::string& path, std::vector<std::string>& lines) {
  bool anyValue = false;
  for (DWORD i = 0;; ++i) {
    char16_t name[16384];
    DWORD length = 16384, type = 0, size = 0;
    if (RegEnumValueW(key, i, name, &length, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      break;
    std::vector<BYTE> data(size);
    // The first call replaced length with the name's length, so the buffer's capacity must be
    // restored before the same index is read again, now with data.
    length = 16384;
    if (RegEnumValueW(key, i, name, &length, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
      break;
    const std::u16string valueName(name, length);
    lines.push_back(path + (valueName.empty() ? "" : " [" + platform::Utf16ToUtf8(valueName) + "]") +
                    " = " + ValueText(type, data));
    anyValue = true;
  }
  if (!anyValue && !path.empty()) lines.push_back(path);
  for (DWORD i = 0;; ++i) {
    char16_t name[256];
    DWORD length = 256;
    if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    const std::u16string childName(name, length);
    const std::string childPath =
        (path.empty() ? "" : path + "\\") + platform::Utf16ToUtf8(childName);
    OpenKey child;
    if (LONG e = RegOpenKeyExW(key, childName.c_str(), 0, KEY_READ, child.put()); e != ERROR_SUCCESS) {
      lines.push_back(childPath + ": error " + std::to_string(e));
      continue;
    }
    AddKey(child.get(), childPath, lines);
  }
}

}  // namespace

std::vector<std::string> RegistryLines(HKEY root, const std::u16string& path) {
  std::vector<std::string> lines;
  OpenKey key;
  const std::string start = platform::Utf16ToUtf8(path);
  if (LONG e = RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.put()); e != ERROR_SUCCESS) {
    lines.push_back(start + ": error " + std::to_string(e));
    return lines;
  }
  AddKey(key.get(), start, lines);
  return lines;
}

bool IsRegistered(REFCLSID clsid) {
  LPOLESTR progId = nullptr;
  const bool found = SUCCEEDED(ProgIDFromCLSID(clsid, &progId));
  CoTaskMemFree(progId);
  return found;
}

void ClearHive(HKEY root) {
  // Index 0 each time, because deleting a key moves the next one into its place. A failed delete
  // ends the loop, which would otherwise retry the same key forever.
  while (true) {
    char16_t name[256];
    DWORD length = 256;
    if (RegEnumKeyExW(root, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
        RegDeleteTreeW(root, std::u16string(name, length).c_str()) != ERROR_SUCCESS)
      break;
  }
  while (true) {
    char16_t name[16384];
    DWORD length = 16384;
    if (RegEnumValueW(root, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
        RegDeleteValueW(root, std::u16string(name, length).c_str()) != ERROR_SUCCESS)
      break;
  }
}

}  // namespace test_support
