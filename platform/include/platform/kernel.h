// Kernel services: task memory, critical sections, threads, modules and libraries.
#pragma once

#include "platform/types.h"

#include <mutex>
#include <string>

void* CoTaskMemAlloc(std::size_t size);
void* CoTaskMemRealloc(void* block, std::size_t size);
void CoTaskMemFree(void* block);

// A critical section is a recursive mutex; the spin count is accepted and kept.
struct CRITICAL_SECTION {
  std::recursive_mutex mutex;
  DWORD spinCount = 0;
};
BOOL InitializeCriticalSectionAndSpinCount(CRITICAL_SECTION* section, DWORD spinCount);
void InitializeCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);

DWORD GetCurrentThreadId();  // gettid()

// Modules are loaded shared objects. A module handle is the dlopen handle's
// base address as dladdr reports it (dli_fbase), so it identifies the .so.
using HMODULE = void*;
using HINSTANCE = HMODULE;
using FARPROC = void (*)();

HMODULE GetModuleHandleFromAddress(const void* address);  // module holding the address
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);  // chars written, 0 on failure
std::string GetModuleFilePath(HMODULE module);  // UTF-8 path, empty on failure
HMODULE LoadLibraryW(LPCWSTR path);
HMODULE LoadLibraryA(const char* path);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, const char* name);
BOOL DisableThreadLibraryCalls(HMODULE module);
