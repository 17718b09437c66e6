// The library registers the path of its own file, as loaded: copies of it at paths of
// 260 and 261 characters, each loaded and asked to register.
#include "obcore/obcore.h"
#include "platform/text.h"
#include "stratix/interfaces/classes.h"
#include "support/path_length.h"
#include "support/registry_lines.h"
#include "support/test_main.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace registration_test {
namespace {

using EntryPoint = HRESULT (*)();

std::u16string ServerOf(REFCLSID clsid) {
  OLECHAR text[39];
  StringFromGUID2(clsid, text, 39);
  CRegKey key;
  if (key.Open(HKEY_CLASSES_ROOT, (u"CLSID\\" + std::u16string(text) + u"\\InprocServer32").c_str(),
               KEY_READ) != ERROR_SUCCESS)
    return u"(none)";
  OLECHAR path[512];
  ULONG chars = 512;
  return key.QueryStringValue(nullptr, path, &chars) == ERROR_SUCCESS ? path : u"(unreadable)";
}

TEST(LibraryPath, UpTo260CharactersIsRegisteredWholeALongerOneIsAnError) {
  for (std::size_t length : {260u, 261u}) {
    SCOPED_TRACE(length);
    test_support::ClearHive(HKEY_CLASSES_ROOT);
    const std::string copy =
        test_support::CopyAtPathLength(STRATIX_LIBRARY_PATH, test_support::ProgramRegistryDir(),
                                       length)
            .string();
    ASSERT_EQ(copy.size(), length);
    void* library = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto registerServer = reinterpret_cast<EntryPoint>(dlsym(library, "zephraDllRegisterServer"));
    auto unregisterServer = reinterpret_cast<EntryPoint>(dlsym(library, "zephraDllUnregisterServer"));
    ASSERT_TRUE(registerServer && unregisterServer);
    if (length <= 260) {
      ASSERT_EQ(registerServer(), S_OK);
      EXPECT_EQ(ServerOf(CLSID_Camera), platform::Utf8ToUtf16(copy));
      EXPECT_EQ(ServerOf(CLSID_AnimationTypeScene), platform::Utf8ToUtf16(copy));
      EXPECT_EQ(unregisterServer(), S_OK);
    } else {
      // Not a cut path naming some other file: no class is registered at all.
      EXPECT_EQ(registerServer(), SELFREG_E_CLASS);
      EXPECT_EQ(test_support::RegistryLines(HKEY_CLASSES_ROOT), std::vector<std::string>{});
    }
    dlclose(library);
  }
}

}  // namespace
}  // namespace registration_test
