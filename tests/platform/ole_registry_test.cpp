// ProgID lookups and the component category manager, on a real registry in a temp directory.
#include "platform/kernel.h"
#include "platform/ole.h"

#include "platform_support.h"

#include <string>

namespace {

constexpr CLSID kClass = make_guid("11111111-2222-3333-4444-555555555555");
constexpr CATID kCategory = make_guid("AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");
constexpr CATID kOtherCategory = make_guid("ABCDEF01-2345-6789-ABCD-EF0123456789");
// Has to spell the same GUID as kClass. The calls take the binary form and the checks look at this
// path, so a mismatch would make them look at different keys.
const std::u16string kClassKey = u"CLSID\\{11111111-2222-3333-4444-555555555555}";

// Writes the default value of a key, creating the key if needed. A failed ASSERT leaves this
// helper but not the calling test, which goes on with the value missing.
void write_default(const std::u16string& path, const std::u16string& text) {
  Key key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr),
            ERROR_SUCCESS);
  // The size is in bytes and includes the terminator: two characters take (2 + 1) * 2 = 6.
  ASSERT_EQ(RegSetValueExW(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           DWORD((text.size() + 1) * 2)),
            ERROR_SUCCESS);
}

// Any failure to open counts as absent, so a false result does not tell a missing key from a hive
// that cannot be read.
bool key_exists(const std::u16string& path) {
  Key key;
  return RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

// Gets the manager the COM way, class factory first and instance second. On failure the returned
// pointer is empty, so callers assert it before use.
ComPtr<ICatRegister> category_manager() {
  ComPtr<IClassFactory> factory;
  EXPECT_EQ(PlatformGetClassObject(CLSID_StdComponentCategoriesMgr, IID_IClassFactory, factory.put_void()), S_OK);
  ComPtr<ICatRegister> manager;
  // EXPECT does not stop the function, so the factory may be empty here.
  if (factory) {
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_ICatRegister, manager.put_void()), S_OK);
  }
  return manager;
}

}  // namespace

TEST_F(RegistryTest, ProgIdOfARegisteredClass) {
  write_default(kClassKey + u"\\ProgID", u"zephraStratix.Camera.1");
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(kClass, &progId), S_OK);
  EXPECT_EQ(std::u16string(progId), u"zephraStratix.Camera.1");
  // The returned string belongs to the caller and comes from the COM task allocator.
  CoTaskMemFree(progId);
}

TEST_F(RegistryTest, ProgIdOfAnUnregisteredClass) {
  // A junk pointer, to show that a failed lookup clears the output instead of leaving a stale
  // value.
  LPOLESTR progId = reinterpret_cast<LPOLESTR>(1);
  EXPECT_EQ(ProgIDFromCLSID(kClass, &progId), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(progId, nullptr);
  // Now the class key exists but has no ProgID key below it, which gives the same error as an
  // unknown class.
  write_default(kClassKey, u"class without ProgID key");
  EXPECT_EQ(ProgIDFromCLSID(kClass, &progId), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(ProgIDFromCLSID(kClass, nullptr), E_INVALIDARG);
}

TEST_F(RegistryTest, ProgIdFromACorruptRegistry) {
  WriteFileBytes(HiveFile(), "not a hive");
  LPOLESTR progId = nullptr;
  // A damaged hive has its own error, so a caller can tell it from a class that is not registered.
  EXPECT_EQ(ProgIDFromCLSID(kClass, &progId), REGDB_E_READREGDB);
}

TEST_F(RegistryTest, ClassOfAProgId) {
  write_default(u"zephraStratix.Camera\\CLSID", u"{11111111-2222-3333-4444-555555555555}");
  write_default(u"broken.Class\\CLSID", u"not a guid");
  CLSID clsid{};
  // The spelling differs from the stored key in case, which the lookup ignores.
  ASSERT_EQ(CLSIDFromProgID(u"ZEPHRASTRATIX.camera", &clsid), S_OK);
  EXPECT_EQ(clsid, kClass);
  EXPECT_EQ(CLSIDFromProgID(u"broken.Class", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromProgID(u"missing.Class", &clsid), CO_E_CLASSSTRING);
  // This key exists, but there is no CLSID key below it, so the path does not work as a ProgID.
  EXPECT_EQ(CLSIDFromProgID(u"zephraStratix.Camera\\CLSID", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromProgID(nullptr, &clsid), E_INVALIDARG);
}

TEST_F(RegistryTest, CategoryManagerIsThePlatformsOnlyClass) {
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(PlatformGetClassObject(kClass, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(PlatformGetClassObject(CLSID_StdComponentCategoriesMgr, IID_IClassFactory, nullptr), E_POINTER);
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(PlatformGetClassObject(CLSID_StdComponentCategoriesMgr, IID_IClassFactory, factory.put_void()), S_OK);
  ComPtr<IUnknown> outer;
  // CreateInstance needs some non-null outer object to refuse aggregation, and the factory's own
  // IUnknown serves as one.
  ASSERT_EQ(factory->QueryInterface(IID_IUnknown, outer.put_void()), S_OK);
  ComPtr<ICatRegister> manager;
  EXPECT_EQ(factory->CreateInstance(outer.get(), IID_ICatRegister, manager.put_void()), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IStream, manager.put_void()), E_NOINTERFACE);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
}

TEST_F(RegistryTest, ImplementedCategoriesAreKeysBelowTheClass) {
  ComPtr<ICatRegister> manager = category_manager();
  ASSERT_TRUE(manager);
  CATID ids[] = {kCategory, kOtherCategory};
  ASSERT_EQ(manager->RegisterClassImplCategories(kClass, 2, ids), S_OK);
  const std::u16string base = kClassKey + u"\\Implemented Categories\\";
  EXPECT_TRUE(key_exists(base + u"{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}"));
  EXPECT_TRUE(key_exists(base + u"{ABCDEF01-2345-6789-ABCD-EF0123456789}"));

  // The count of 1 limits this to ids[0], so the second category keeps the parent key alive.
  ASSERT_EQ(manager->UnRegisterClassImplCategories(kClass, 1, ids), S_OK);
  EXPECT_FALSE(key_exists(base + u"{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}"));
  EXPECT_TRUE(key_exists(kClassKey + u"\\Implemented Categories"));  // one is left
  // Starting at ids + 1 removes the last category. The emptied parent key goes with it, but the
  // class key stays although nothing is left below it.
  ASSERT_EQ(manager->UnRegisterClassImplCategories(kClass, 1, ids + 1), S_OK);
  EXPECT_FALSE(key_exists(kClassKey + u"\\Implemented Categories"));
  EXPECT_TRUE(key_exists(kClassKey));
  EXPECT_EQ(manager->UnRegisterClassImplCategories(kClass, 1, ids), S_OK);  // already gone
}

TEST_F(RegistryTest, RequiredCategoriesHaveTheirOwnKey) {
  ComPtr<ICatRegister> manager = category_manager();
  ASSERT_TRUE(manager);
  CATID ids[] = {kCategory};
  ASSERT_EQ(manager->RegisterClassReqCategories(kClass, 1, ids), S_OK);
  EXPECT_TRUE(key_exists(kClassKey + u"\\Required Categories\\{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}"));
  // Each kind of category has its own parent key, so registering one must not create the other.
  EXPECT_FALSE(key_exists(kClassKey + u"\\Implemented Categories"));
  ASSERT_EQ(manager->UnRegisterClassReqCategories(kClass, 1, ids), S_OK);
  EXPECT_FALSE(key_exists(kClassKey + u"\\Required Categories"));
}

TEST_F(RegistryTest, CategoryDescriptionIsNamedByLocale) {
  ComPtr<ICatRegister> manager = category_manager();
  ASSERT_TRUE(manager);
  CATEGORYINFO info{kCategory, 1033, {}};
  const std::u16string description = u"Animation types";
  // copy() adds no terminator. The array was zeroed by the empty braces above, and that ends the
  // text.
  description.copy(info.szDescription, description.size());
  ASSERT_EQ(manager->RegisterCategories(1, &info), S_OK);

  Key key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"Component Categories\\{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}", 0,
                          KEY_READ, key.put()),
            ERROR_SUCCESS);
  char16_t buffer[128];
  DWORD size = sizeof buffer;
  // The value is named by the locale in hexadecimal without a prefix: 1033 is 4 * 256 + 9, so 409.
  ASSERT_EQ(RegQueryValueExW(key.get(), u"409", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(buffer), description);

  CATID ids[] = {kCategory};
  ASSERT_EQ(manager->UnRegisterCategories(1, ids), S_OK);
  EXPECT_FALSE(key_exists(u"Component Categories\\{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}"));
}

TEST_F(RegistryTest, DescriptionWithoutNulIsCutAtTheArray) {
  ComPtr<ICatRegister> manager = category_manager();
  ASSERT_TRUE(manager);
  CATEGORYINFO info{kCategory, 0x40C, {}};
  // Leaves no terminator in the array, so a reader looking for one would run past its end.
  std::fill(std::begin(info.szDescription), std::end(info.szDescription), u'd');
  ASSERT_EQ(manager->RegisterCategories(1, &info), S_OK);
  Key key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"Component Categories\\{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}", 0,
                          KEY_READ, key.put()),
            ERROR_SUCCESS);
  DWORD size = 0;
  // A null data pointer asks just for the size. The locale 0x40C gives a name with a lower-case
  // letter.
  ASSERT_EQ(RegQueryValueExW(key.get(), u"40c", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  // All 128 characters of the array plus an added terminator, two bytes each: 258.
  EXPECT_EQ(size, 129u * 2);
}

TEST_F(RegistryTest, CategoryCallsCheckTheirArrays) {
  ComPtr<ICatRegister> manager = category_manager();
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->RegisterCategories(1, nullptr), E_POINTER);
  EXPECT_EQ(manager->UnRegisterCategories(1, nullptr), E_POINTER);
  EXPECT_EQ(manager->RegisterClassImplCategories(kClass, 1, nullptr), E_POINTER);
  EXPECT_EQ(manager->UnRegisterClassImplCategories(kClass, 1, nullptr), E_POINTER);
  EXPECT_EQ(manager->RegisterClassReqCategories(kClass, 1, nullptr), E_POINTER);
  EXPECT_EQ(manager->UnRegisterClassReqCategories(kClass, 1, nullptr), E_POINTER);
  // With a count of zero the null array is accepted and nothing is written. The missing class key
  // also shows that the refused calls left nothing behind.
  EXPECT_EQ(manager->RegisterClassImplCategories(kClass, 0, nullptr), S_OK);
  EXPECT_FALSE(key_exists(kClassKey));
}

TEST_F(RegistryTest, CategoryFailureOnACorruptRegistry) {
  WriteFileBytes(HiveFile(), "not a hive");
  // Getting the manager works even with a damaged hive; the error comes with the first call that
  // needs the registry.
  ComPtr<ICatRegister> manager = category_manager();
  ASSERT_TRUE(manager);
  CATID ids[] = {kCategory};
  EXPECT_TRUE(FAILED(manager->RegisterClassImplCategories(kClass, 1, ids)));
  // The failed call must leave the damaged file byte for byte as it was, so nothing in it is lost.
  EXPECT_EQ(ReadFileBytes(HiveFile()), "not a hive");
}
