// Modules and libraries. A module handle is the base address of a loaded shared object
// (dladdr's dli_fbase). LoadLibrary keeps its dlopen handles by base address so that
// FreeLibrary can close them and GetProcAddress can look symbols up.
#include "platform/kernel.h"

#include "platform/text.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct LoadedObject {
  std::string path;
  bool mainProgram = false;
};

// dlopen handles by module base; one entry per LoadLibrary call still open.
struct LibraryTable {
  std::mutex mutex;
  std::map<HMODULE, std::vector<void*>> handles;
};

// Never destroyed: other components may free libraries from their static destructors.
LibraryTable& Libraries() {
  static LibraryTable* table = new LibraryTable;
  return *table;
}

HMODULE BaseOf(const void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info)) return nullptr;
  return info.dli_fbase;
}

std::string MainProgramPath() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}

struct Search {
  HMODULE base;
  std::optional<LoadedObject> found;
  bool first = true;
};

int MatchObject(dl_phdr_info* info, std::size_t, void* data) {
  auto* search = static_cast<Search*>(data);
  const bool mainProgram = std::exchange(search->first, false);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type != PT_LOAD) continue;
    // The object's mapping starts at the page holding its first loadable segment.
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (info->dlpi_addr + info->dlpi_phdr[i].p_vaddr) & ~(page - 1);
    if (reinterpret_cast<HMODULE>(start) != search->base) return 0;
    search->found = LoadedObject{info->dlpi_name ? info->dlpi_name : "", mainProgram};
    return 1;
  }
  return 0;
}

// The loaded object whose mapping starts at module (null: the main program).
std::optional<LoadedObject> FindObject(HMODULE module) {
  if (!module) return LoadedObject{MainProgramPath(), true};
  Search search{module, std::nullopt};
  dl_iterate_phdr(MatchObject, &search);
  if (search.found && (search.found->mainProgram || search.found->path.empty()))
    search.found->path = MainProgramPath();
  return search.found;
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  std::error_code ec;
  auto absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

HMODULE BaseOfHandle(void* handle) {
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
  return BaseOf(map->l_ld);
}

// Looks name up in module's own symbols (not in the libraries it depends on).
FARPROC Lookup(void* handle, HMODULE module, const char* name) {
  void* symbol = dlsym(handle, name);
  if (!symbol || BaseOf(symbol) != module) return nullptr;
  return reinterpret_cast<FARPROC>(symbol);
}

}  // namespace

HMODULE GetModuleHandleFromAddress(const void* address) { return BaseOf(address); }

std::string GetModuleFilePath(HMODULE module) {
  try {
    auto object = FindObject(module);
    return object ? AbsolutePath(object->path) : std::string();
  } catch (...) {
    return std::string();
  }
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  std::u16string path;
  try {
    path = platform::Utf8ToUtf16(GetModuleFilePath(module));
  } catch (...) {
    return 0;
  }
  if (path.empty()) return 0;
  // Like Windows: a short buffer gets the truncated, NUL-terminated path and the return
  // value equals size, so the caller can tell.
  const std::size_t copied = std::min<std::size_t>(path.size(), size - 1);
  std::copy_n(path.data(), copied, buffer);
  buffer[copied] = 0;
  return copied < path.size() ? size : static_cast<DWORD>(copied);
}

HMODULE LoadLibraryA(const char* path) {
  if (!path || !*path) return nullptr;
  // dlopen runs the library's constructors, which may load libraries themselves:
  // the table is locked only to record the handle.
  void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  HMODULE base = BaseOfHandle(handle);
  if (!base) {
    dlclose(handle);
    return nullptr;
  }
  try {
    LibraryTable& table = Libraries();
    std::lock_guard lock(table.mutex);
    table.handles[base].push_back(handle);
  } catch (...) {
    dlclose(handle);
    return nullptr;
  }
  return base;
}

HMODULE LoadLibraryW(LPCWSTR path) {
  if (!path) return nullptr;
  try {
    return LoadLibraryA(platform::Utf16ToUtf8(path).c_str());
  } catch (...) {
    return nullptr;
  }
}

BOOL FreeLibrary(HMODULE module) {
  void* handle = nullptr;
  {
    LibraryTable& table = Libraries();
    std::lock_guard lock(table.mutex);
    auto it = table.handles.find(module);
    if (it == table.handles.end()) return FALSE;
    handle = it->second.back();
    it->second.pop_back();
    if (it->second.empty()) table.handles.erase(it);
  }
  // Outside the lock: dlclose runs destructors that may free libraries of their own.
  return dlclose(handle) == 0 ? TRUE : FALSE;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  if (!module || !name) return nullptr;
  {
    LibraryTable& table = Libraries();
    std::lock_guard lock(table.mutex);
    auto it = table.handles.find(module);
    if (it != table.handles.end()) return Lookup(it->second.back(), module, name);
  }
  // A module that was not loaded through LoadLibrary (linked, or the program itself).
  std::optional<LoadedObject> object;
  try {
    object = FindObject(module);
  } catch (...) {
    return nullptr;
  }
  if (!object) return nullptr;
  void* handle = object->mainProgram ? dlopen(nullptr, RTLD_LAZY)
                                     : dlopen(object->path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (!handle) return nullptr;
  FARPROC symbol = Lookup(handle, module, name);
  dlclose(handle);
  return symbol;
}

BOOL DisableThreadLibraryCalls(HMODULE) { return TRUE; }
