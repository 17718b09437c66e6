/*
 * Reads, writes, creates and deletes registry keys and values by path, handing back the registry
 * API's status code with a few results remapped. Callers pass string views, which are copied into
 * terminated strings for the API calls. Functions that open or create a key hold its handle in a
 * local OpenKey, so it is closed on every return path.
 */
#include "registry_access.h"

#include <utility>

namespace platform::registry {
namespace {

// Owns an open key.
class OpenKey {
 public:
  OpenKey() = default;
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  // For one call on a fresh object: a second handle stored through this pointer would replace the
  // first, which would then never be closed.
  HKEY* Put() { return &key_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

std::u16string Terminated(std::u16string_view text) { return std::u16string(text); }

}  // namespace

LONG ReadText(HKEY root, std::u16string_view path, std::u16string_view name, std::u16string& text) {
  OpenKey key;
  if (LONG e = RegOpenKeyExW(root, Terminated(path).c_str(), 0, KEY_READ, key.Put()); e != ERROR_SUCCESS)
    return e;
  const std::u16string valueName = Terminated(name);
  DWORD type = 0;
  DWORD size = 0;
  if (LONG e = RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type, nullptr, &size);
      e != ERROR_SUCCESS)
    return e;
  // Another type is reported as if the value were missing, before any data is read.
  if (type != REG_SZ) return ERROR_FILE_NOT_FOUND;
  // The size is in bytes: "ab" stored with its terminator gives 6, so 3 units.
  std::u16string buffer(size / sizeof(char16_t), u'\0');
  if (LONG e = RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type,
                                reinterpret_cast<BYTE*>(buffer.data()), &size);
      e != ERROR_SUCCESS)
    return e;  // changed in between: ERROR_MORE_DATA is passed on
  buffer.resize(size / sizeof(char16_t));
  // Drops one terminator at most; data stored without one is kept whole.
  if (!buffer.empty() && buffer.back() == u'\0') buffer.pop_back();
  text = std::move(buffer);
  return ERROR_SUCCESS;
}

LONG WriteText(HKEY root, std::u16string_view path, std::u16string_view name,
                std::u16string_view text) {
  OpenKey key;
  if (LONG e = RegCreateKeyExW(root, Terminated(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_WRITE, nullptr, key.Put(), nullptr);
      e != ERROR_SUCCESS)
    return e;
  const std::u16string data = Terminated(text);
  // The byte count includes the terminator: "ab" gives (2 + 1) * 2 = 6.
  return RegSetValueExW(key.Get(), Terminated(name).c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(data.c_str()),
                        DWORD((data.size() + 1) * sizeof(char16_t)));
}

LONG CreateKey(HKEY root, std::u16string_view path) {
  OpenKey key;
  return RegCreateKeyExW(root, Terminated(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                         KEY_WRITE, nullptr, key.Put(), nullptr);
}

LONG DeleteTree(HKEY root, std::u16string_view path) {
  const LONG e = RegDeleteTreeW(root, Terminated(path).c_str());
  return e == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : e;
}

LONG DeleteIfEmpty(HKEY root, std::u16string_view path) {
  // ERROR_ACCESS_DENIED, the answer for a key that still has sub-keys, also becomes success, so
  // such a key just stays.
  LONG e = RegDeleteKeyW(root, Terminated(path).c_str());
  return e == ERROR_FILE_NOT_FOUND || e == ERROR_ACCESS_DENIED ? ERROR_SUCCESS : e;
}

}  // namespace platform::registry
