// ZEPHRALocale::LoadLocalizedRes: the resource module for the user's language, a
// shared library "<dir>/<stem>.<language>.so" beside the module "<dir>/<stem>.so".
#include "obcore/obcore.h"

#include <cstdlib>
#include <string>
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
    std::string path = GetModuleFilePath(module);
    const std::string suffix = ".so";
    if (path.size() <= suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
      return nullptr;
    std::string candidate = path.substr(0, path.size() - suffix.size()) + "." + language + suffix;
    if (!IsFile(candidate)) return nullptr;
    return LoadLibraryA(candidate.c_str());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
