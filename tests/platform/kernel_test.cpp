/*
 * Checks the kernel-style services: task memory, critical sections, thread identifiers and loaded
 * modules. Module handles are obtained from an address or by loading, then used to find paths and
 * symbols. Loads are counted, so a library stays until it has been freed as often as it was
 * loaded.
 */
#include "platform/bstr.h"
#include "platform/kernel.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unistd.h>

TEST(TaskMemory, AllocReallocFree) {
  auto* block = static_cast<char*>(CoTaskMemAlloc(4));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "abc", 4);
  // The block may move, so the old pointer is replaced at once; the contents, including the NUL
  // copied above, must come along.
  block = static_cast<char*>(CoTaskMemRealloc(block, 1 << 16));
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block, "abc");
  EXPECT_EQ(CoTaskMemRealloc(block, 0), nullptr);  // frees
  CoTaskMemFree(nullptr);
  // A request for zero bytes still gives a real block, which has to be freed like any other.
  void* empty = CoTaskMemAlloc(0);
  EXPECT_NE(empty, nullptr);
  CoTaskMemFree(empty);
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
  CRITICAL_SECTION section;
  ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&section, 4000));
  EXPECT_EQ(section.spinCount, 4000u);
  EnterCriticalSection(&section);
  EXPECT_TRUE(TryEnterCriticalSection(&section));  // the owner may enter again
  // Starts as true so that the check for false passes only if the thread ran and was refused.
  std::atomic<bool> other{true};
  std::thread([&] { other = TryEnterCriticalSection(&section); }).join();
  EXPECT_FALSE(other);
  // The section was entered twice, so it takes two leaves before another thread can get in.
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  std::thread([&] {
    other = TryEnterCriticalSection(&section);
    // The thread that entered must also be the one to leave, and the section has to be free before
    // it is deleted.
    if (other) LeaveCriticalSection(&section);
  }).join();
  EXPECT_TRUE(other);
  DeleteCriticalSection(&section);
}

TEST(Threads, IdentifierIsTheKernelThreadId) {
  EXPECT_EQ(GetCurrentThreadId(), DWORD(gettid()));
  DWORD other = GetCurrentThreadId();
  std::thread([&] { other = GetCurrentThreadId(); }).join();
  EXPECT_NE(other, GetCurrentThreadId());
}

TEST(Modules, HandleAndPathOfTheModuleHoldingAnAddress) {
  HMODULE platform = GetModuleHandleFromAddress(reinterpret_cast<const void*>(&SysAllocString));
  ASSERT_NE(platform, nullptr);
  EXPECT_EQ(GetModuleHandleFromAddress(reinterpret_cast<const void*>(&SysFreeString)), platform);
  const std::filesystem::path path = GetModuleFilePath(platform);
  EXPECT_EQ(path.filename(), PLATFORM_SONAME);  // the name the program was linked against
  EXPECT_TRUE(path.is_absolute());
  EXPECT_TRUE(std::filesystem::exists(path));

  OLECHAR wide[4096];
  const DWORD length = GetModuleFileNameW(platform, wide, 4096);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(platform::Utf16ToUtf8(std::u16string_view(wide, length)), path.string());

  OLECHAR shortBuffer[8];
  // A result equal to the buffer size signals truncation: seven characters and the NUL were
  // stored. A complete path gives its length without the NUL, as used above.
  EXPECT_EQ(GetModuleFileNameW(platform, shortBuffer, 8), 8u);  // truncated, still terminated
  EXPECT_EQ(shortBuffer[7], u'\0');
  EXPECT_EQ(GetModuleFileNameW(platform, nullptr, 8), 0u);
}

TEST(Modules, MainProgramPath) {
  // Static, so that its address lies in the program's own image; a stack address belongs to no
  // module.
  static int local = 0;
  HMODULE program = GetModuleHandleFromAddress(&local);
  EXPECT_EQ(GetModuleFilePath(program), std::filesystem::read_symlink("/proc/self/exe").string());
  EXPECT_EQ(GetModuleFilePath(nullptr), std::filesystem::read_symlink("/proc/self/exe").string());
}

TEST(Modules, LoadLookUpAndFree) {
  const std::u16string path = platform::Utf8ToUtf16(PLATFORM_TEST_MODULE);
  HMODULE module = LoadLibraryW(path.c_str());
  ASSERT_NE(module, nullptr);
  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "platform_test_answer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(GetModuleHandleFromAddress(reinterpret_cast<const void*>(answer)), module);
  EXPECT_EQ(GetModuleFilePath(module), std::filesystem::path(PLATFORM_TEST_MODULE).string());
  EXPECT_EQ(GetProcAddress(module, "no_such_symbol"), nullptr);
  // A plain dlsym also searches a module's dependencies and would find malloc in the C library, so
  // the lookup has to check which module owns the symbol.
  EXPECT_EQ(GetProcAddress(module, "malloc"), nullptr);  // not the module's own symbol
  EXPECT_EQ(GetProcAddress(module, nullptr), nullptr);

  // Loading again returns the same handle and raises its count to 2. After the first free the
  // symbol is still found; after the second the handle is unknown and a third free fails.
  EXPECT_EQ(LoadLibraryA(PLATFORM_TEST_MODULE), module);  // loaded twice, freed twice
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_NE(GetProcAddress(module, "platform_test_answer"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_FALSE(FreeLibrary(module));
  EXPECT_TRUE(DisableThreadLibraryCalls(module));
}

TEST(Modules, SymbolsOfALinkedModule) {
  // The mangled name below holds the length of the name, 12, and the parameter type, PDs for a
  // pointer to char16_t, so a change of signature changes the string to look up.
  HMODULE platform = GetModuleHandleFromAddress(reinterpret_cast<const void*>(&SysAllocString));
  // The platform's functions have C++ linkage: look one up by its mangled name.
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(platform, "_Z12SysStringLenPDs")),
            reinterpret_cast<void*>(static_cast<UINT (*)(BSTR)>(&SysStringLen)));
}

TEST(Modules, MissingLibrary) {
  EXPECT_EQ(LoadLibraryA("/nonexistent/libnothing.so"), nullptr);
  EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
  // A valid address that never came from a load must be refused as a handle.
  int local = 0;
  EXPECT_FALSE(FreeLibrary(&local));
}
