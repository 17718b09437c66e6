// ZEPHRALocale::LoadLocalizedRes: the resource module for the user's language, a
// shared library "<dir>/<stem>.<language>.so" beside the module "<dir>/<stem>.so", or
// beside "<dir>/<stem>.so.1" when the module was loaded by its versioned name.
#include "obcore/obcore.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace {

// The LC_MESSAGES locale name as the C library resolves it from the environment.
std::string MessagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

// "de_DE.UTF-8" -> "de", "fr.UTF-8" -> "fr", "de@euro" -> "de". Empty for the C and
// POSIX locales and for anything that is not a plain language name.
std::string Language(const std::string& locale) {
  std::string language = locale.substr(0, locale.find_first_of("_.@"));
  if (language == "C" || language == "POSIX") return {};
  for (char c : language)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return {};
  return language;
}

// "", ".1" or ".1.0.0": the version a shared library's file name may carry after ".so".
bool IsVersionSuffix(std::string_view suffix) {
  while (!suffix.empty()) {
    if (suffix.front() != '.') return false;
    suffix.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < suffix.size() && suffix[digits] >= '0' && suffix[digits] <= '9') ++digits;
    if (digits == 0) return false;
    suffix.remove_prefix(digits);
  }
  return true;
}

// "<dir>/<stem>" of "<dir>/<stem>.so" and of the versioned "<dir>/<stem>.so.1.0.0";
// empty for anything else.
std::string ModuleStem(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t at = path.rfind(".so");
  if (at == std::string::npos || at <= nameStart) return {};
  if (!IsVersionSuffix(std::string_view(path).substr(at + 3))) return {};
  return path.substr(0, at);
}

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

HMODULE ZEPHRALocale::LoadLocalizedRes(HMODULE module) {
  if (!module) return nullptr;
  try {
    std::string language = Language(MessagesLocale());
    if (language.empty()) return nullptr;
    const std::string stem = ModuleStem(GetModuleFilePath(module));
    if (stem.empty()) return nullptr;
    const std::string candidate = stem + "." + language + ".so";
    if (!IsFile(candidate)) return nullptr;
    return LoadLibraryA(candidate.c_str());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
