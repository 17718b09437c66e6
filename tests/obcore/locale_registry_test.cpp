// Localized resource modules, CRegKey and the critical section.
#include "obcore_support.h"
#include "support/scratch_dir.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace obcore_test {
namespace {

// Keeps one test library loaded while a test changes the locale variables. A library that fails to
// load stops the test in SetUp.
class LocalizedResources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The variables belong to the whole process, so a value from the shell or from an earlier test
    // would otherwise choose the language.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    module_ = LoadLibraryA(OBCORE_TEST_NOENTRY);
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override { FreeLibrary(module_); }
  HMODULE module_ = nullptr;
};

TEST_F(LocalizedResources, PicksTheLibraryOfTheMessagesLanguage) {
  struct Case {
    const char* variable;
    const char* value;
    bool found;
  };
  const Case cases[] = {
      {"LANG", "de_DE.UTF-8", true}, {"LC_MESSAGES", "de", true}, {"LC_ALL", "de.UTF-8", true},
      {"LANG", "fr_FR.UTF-8", false}, {"LANG", "C", false},      {"LANG", "POSIX", false},
      {"LANG", "", false},            {"LANG", "../de", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    setenv(c.variable, c.value, 1);
    HMODULE resources = ZEPHRALocale::LoadLocalizedRes(module_);
    EXPECT_EQ(resources != nullptr, c.found);
    if (resources) {
      std::string path = GetModuleFilePath(resources);
      EXPECT_NE(path.find("libobcore_test_noentry.de.so"), std::string::npos) << path;
      // The resource module has a library handle of its own, released apart from module_.
      FreeLibrary(resources);
    }
    // LC_ALL outranks LANG: if LC_ALL=de.UTF-8 stayed set, the next case, LANG=fr_FR.UTF-8, would
    // still find the German module.
    unsetenv(c.variable);
  }
}

TEST_F(LocalizedResources, LcAllWinsOverLang) {
  setenv("LANG", "de_DE.UTF-8", 1);
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  // No French module is found, and the search does not fall back to the German one that LANG
  // names.
  EXPECT_EQ(ZEPHRALocale::LoadLocalizedRes(module_), nullptr);
  EXPECT_EQ(ZEPHRALocale::LoadLocalizedRes(nullptr), nullptr);
}

// An installed library is loaded by its versioned name ("libx.so.1"); its language
// module is still "libx.<language>.so" beside it.
TEST_F(LocalizedResources, VersionedLibraryFindsItsLanguageModule) {
  test_support::ScratchDir dir("obcore-locale");
  ASSERT_TRUE(dir.ok());
  // The German module stays in place for the whole loop, so a result depends on the library's file
  // name alone.
  std::filesystem::copy_file(OBCORE_TEST_NOENTRY_DE, dir.path() / "libsample.de.so");
  struct Case {
    const char* name;
    bool found;
  };
  // After ".so" the accepted names carry dot-separated numbers, as in ".1.0.0"; a word, a digit
  // followed by a letter, or an empty part is refused.
  const Case cases[] = {
      {"libsample.so", true},      {"libsample.so.1", true},    {"libsample.so.1.0.0", true},
      {"libsample.so.bak", false}, {"libsample.so.1a", false},  {"libsample.so.", false},
      {"libsample.so..1", false},  {"libsample.sox", false},
  };
  setenv("LANG", "de_DE.UTF-8", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path library = dir.path() / c.name;
    // copy_file throws when the target exists, so the names in the table have to differ.
    std::filesystem::copy_file(OBCORE_TEST_NOENTRY, library);
    HMODULE module = LoadLibraryA(library.c_str());
    ASSERT_NE(module, nullptr);
    HMODULE resources = ZEPHRALocale::LoadLocalizedRes(module);
    EXPECT_EQ(resources != nullptr, c.found);
    if (resources) {
      EXPECT_EQ(GetModuleFilePath(resources), (dir.path() / "libsample.de.so").string());
      FreeLibrary(resources);
    }
    FreeLibrary(module);
  }
}

TEST(CRegKey, DwordAndStringValues) {
  CRegKey key;
  DWORD disposition = 0;
  ASSERT_EQ(key.Create(HKEY_CURRENT_USER, u"SOFTWARE\\ObcoreTest\\Settings", nullptr,
                       REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &disposition),
            ERROR_SUCCESS);
  // Holds only if the test registry does not have this key before the test runs.
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  ASSERT_EQ(key.SetValue(DWORD(300), u"FarNearRatio"), ERROR_SUCCESS);
  ASSERT_EQ(key.SetStringValue(u"Name", u"Vistaro"), ERROR_SUCCESS);
  // The reads below then go through a second handle, opened with KEY_READ alone.
  key.Close();

  CRegKey reopened;
  ASSERT_EQ(reopened.Open(HKEY_CURRENT_USER, u"SOFTWARE\\ObcoreTest\\Settings", KEY_READ),
            ERROR_SUCCESS);
  DWORD value = 0;
  EXPECT_EQ(reopened.QueryValue(value, u"FarNearRatio"), ERROR_SUCCESS);
  EXPECT_EQ(value, 300u);
  EXPECT_EQ(reopened.QueryValue(value, u"Name"), ERROR_INVALID_PARAMETER);  // not a DWORD
  EXPECT_EQ(reopened.QueryValue(value, u"Missing"), ERROR_FILE_NOT_FOUND);

  ULONG chars = 0;
  // A null buffer asks for the size: the 7 letters of "Vistaro" plus the terminator make 8.
  EXPECT_EQ(reopened.QueryStringValue(u"Name", nullptr, &chars), ERROR_SUCCESS);
  EXPECT_EQ(chars, 8u);
  OLECHAR small[4];
  // chars carries the buffer's capacity in and a count out, so it is set again before a read; 4 is
  // less than the 8 needed.
  chars = 4;
  EXPECT_EQ(reopened.QueryStringValue(u"Name", small, &chars), ERROR_MORE_DATA);
  OLECHAR text[16];
  chars = 16;
  EXPECT_EQ(reopened.QueryStringValue(u"Name", text, &chars), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(text), u"Vistaro");

  CRegKey missing;
  EXPECT_EQ(missing.Open(HKEY_CURRENT_USER, u"SOFTWARE\\ObcoreTest\\Nowhere", KEY_READ),
            ERROR_FILE_NOT_FOUND);
  // The failed Open left the object without a key, so the error concerns the handle and not a
  // missing value.
  EXPECT_EQ(missing.QueryValue(value, u"FarNearRatio"), ERROR_INVALID_HANDLE);
}

TEST(ObCriticalSection, IsRecursiveAndExcludesOtherThreads) {
  ObCriticalSection section;
  // A plain int on purpose of the check: without exclusion, lost increments could leave the total
  // below 2 * 10000.
  int counter = 0;
  auto work = [&] {
    for (int i = 0; i < 10000; ++i) {
      ObAutoLock outer(section);
      ObAutoLock inner(section);  // the same thread may enter again
      ++counter;
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 20000);
}

}  // namespace
}  // namespace obcore_test
