// Self-registration of the module's object map and of maps of test classes: the keys of
// every class as the registry API reads them back, the ProgID the objects report, and
// the walk's rules.
#include "library/entry_points.h"
#include "library/library.h"
#include "module/module.h"
#include "module/registration.h"
#include "platform/text.h"
#include "stratix/interfaces/classes.h"
#include "support/registry_lines.h"
#include "test_classes.h"
#include "module_support.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace module_test {
namespace {

using Lines = std::vector<std::string>;
using test_support::RegistryLines;

// The text form of a GUID takes 38 characters with its braces; the 39th place is for the
// terminating null.
std::string Text(REFGUID guid) {
  OLECHAR text[39];
  StringFromGUID2(guid, text, 39);
  return platform::Utf16ToUtf8(text);
}

// The path each class must carry under InprocServer32, taken from the same module handle that the
// test maps pass in Server().
std::string ModulePath() { return GetModuleFilePath(stratix::ModuleHandle()); }

// Registry lines and expected lines come in different orders. Sorting both leaves their number
// intact, so a missing, extra or repeated line still makes them differ.
Lines Sorted(Lines lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The keys registration writes for one entry of the map, as the registry reads them.
Lines ClassLines(const stratix::ObjectMapEntry& entry, const std::string& path) {
  // For the name Camera the version-independent ProgID is zephraStratix.Camera and the versioned
  // one zephraStratix.Camera.1. Both get a key of their own that leads back to the class
  // identifier, and the class key names both in turn.
  const std::string name = platform::Utf16ToUtf8(entry.name);
  const std::string key = "CLSID\\" + Text(*entry.clsid);
  const std::string independent = "zephraStratix." + name;
  Lines lines = {
      key + " = " + independent,
      key + "\\Implemented Categories",
      key + "\\Implemented Categories\\" + Text(CATID_Programmable),
      key + "\\InprocServer32 = " + path,
      key + "\\InprocServer32 [ThreadingModel] = Apartment",
      key + "\\ProgID = " + independent + ".1",
      key + "\\TypeLib = " + Text(LIBID_Stratix),
      key + "\\VersionIndependentProgID = " + independent,
      independent + " = " + independent,
      independent + "\\CLSID = " + Text(*entry.clsid),
      independent + "\\CurVer = " + independent + ".1",
      independent + ".1 = " + independent,
      independent + ".1\\CLSID = " + Text(*entry.clsid),
  };
  // Slots of the category array may be null and are skipped. CATID_Programmable is not looked for
  // here, since it is expected for each class regardless of its entry.
  for (const CATID* category : entry.categories)
    if (category) lines.push_back(key + "\\Implemented Categories\\" + Text(*category));
  return lines;
}

class RegistrationTest : public ModuleTest {
 protected:
  // Tests compare the whole hive, so keys left by an earlier test would make them fail.
  void SetUp() override {
    ModuleTest::SetUp();
    test_support::ClearHive(HKEY_CLASSES_ROOT);
  }
  void TearDown() override {
    // Runs whether or not the test registered anything; removing an absent registration also
    // succeeds.
    zephraDllUnregisterServer();
    ModuleTest::TearDown();
  }
};

TEST_F(RegistrationTest, EveryClassOfTheMapHasItsKeys) {
  ASSERT_EQ(zephraDllRegisterServer(), S_OK);
  // The CLSID key is shared by the classes and listed once, so it is added here and not in
  // ClassLines.
  Lines expected = {"CLSID"};
  std::size_t classes = 0;
  for (const stratix::ObjectMapEntry& entry : stratix::ModuleObjectMap()) {
    const Lines lines = ClassLines(entry, ModulePath());
    expected.insert(expected.end(), lines.begin(), lines.end());
    ++classes;
  }
  // A map that yields no entries would leave nothing to compare; the lower bound rules that out
  // and still lets classes be added.
  EXPECT_GE(classes, 7u);
  EXPECT_EQ(Sorted(RegistryLines(HKEY_CLASSES_ROOT)), Sorted(expected));

  // Spelled out for two classes, as a host's installer expects them.
  const Lines written = RegistryLines(HKEY_CLASSES_ROOT);
  // These lines are literal and do not go through ClassLines, so a mistake made alike in that
  // helper and in the registration code is still caught.
  for (const char* line : {
           "CLSID\\{F6758721-9C79-4F2F-90E6-8225E4B25A92} = zephraStratix.Camera",
           "CLSID\\{F6758721-9C79-4F2F-90E6-8225E4B25A92}\\ProgID = zephraStratix.Camera.1",
           "CLSID\\{F6758721-9C79-4F2F-90E6-8225E4B25A92}\\TypeLib = "
           "{D1966868-9A06-4783-8F70-92D010775920}",
           "zephraStratix.Camera\\CurVer = zephraStratix.Camera.1",
           "CLSID\\{5F4AAA99-D6EB-4F61-956C-68CA4F2B1A0F}\\Implemented Categories\\"
           "{2B43B59E-9B48-48EA-B564-ACFB289EA446}",
       })
    EXPECT_NE(std::find(written.begin(), written.end(), line), written.end()) << line;
}

TEST_F(RegistrationTest, UnregisteringRemovesEveryKey) {
  ASSERT_EQ(zephraDllRegisterServer(), S_OK);
  ASSERT_EQ(zephraDllUnregisterServer(), S_OK);
  // The shared CLSID key stays behind, while the keys of the classes and their ProgIDs are gone. A
  // second removal then finds nothing to delete and still returns S_OK.
  EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT), Lines{"CLSID"});
  EXPECT_EQ(zephraDllUnregisterServer(), S_OK);
}

// A camera registered before under other.Camera.1 loses other.Camera and other.Camera.1,
// whether the library is registered or removed now.
TEST_F(RegistrationTest, EarlierRegistrationUnderAnotherPrefixGoes) {
  const std::u16string camera = u"CLSID\\{F6758721-9C79-4F2F-90E6-8225E4B25A92}";
  // The second round starts with the library registered by the first, so writing the ProgID
  // replaces the current value with the foreign one before removal runs.
  for (HRESULT (*entry)() : {&zephraDllRegisterServer, &zephraDllUnregisterServer}) {
    // The class's ProgID value is what leads to the foreign prefix. Both foreign keys get a
    // subkey, so they have to be deleted with everything below them.
    for (const auto& [key, text] : {std::pair{camera + u"\\ProgID", u"other.Camera.1"},
                                    std::pair{std::u16string(u"other.Camera\\CLSID"), u"x"},
                                    std::pair{std::u16string(u"other.Camera.1\\CLSID"), u"x"}}) {
      CRegKey written;
      ASSERT_EQ(written.Create(HKEY_CLASSES_ROOT, key.c_str()), ERROR_SUCCESS);
      ASSERT_EQ(written.SetStringValue(nullptr, text), ERROR_SUCCESS);
    }
    ASSERT_EQ(entry(), S_OK);
    // RegistryLines reports a key it cannot open as a line with the error code; 2 is
    // ERROR_FILE_NOT_FOUND, so the key is gone.
    EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT, u"other.Camera"), Lines{"other.Camera: error 2"});
    EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT, u"other.Camera.1"),
              Lines{"other.Camera.1: error 2"});
  }
}

TEST_F(RegistrationTest, ObjectsReportTheRegisteredProgId) {
  struct Class {
    const CLSID& clsid;
    const char16_t* progId;
  };
  const Class classes[] = {
      {CLSID_Camera, u"zephraStratix.Camera.1"},
      {CLSID_Bookmark3D, u"zephraStratix.Bookmark3D.1"},
      {CLSID_AnimationTypeCamera, u"zephraStratix.AnimationTypeCamera.1"},
  };
  ASSERT_EQ(zephraDllRegisterServer(), S_OK);
  // Each round ends by unregistering, so the first sees the keys and the second does not. The same
  // objects can be created in both, because DllGetClassObject does not need the registration; only
  // GetProgID does.
  for (bool registered : {true, false}) {
    for (const Class& c : classes) {
      ComPtr<IClassFactory> factory;
      ASSERT_EQ(DllGetClassObject(c.clsid, IID_IClassFactory, factory.put_void()), S_OK);
      ComPtr<IClassID> object;
      ASSERT_EQ(factory->CreateInstance(nullptr, IID_IClassID, object.put_void()), S_OK);
      BSTR progId = nullptr;
      if (registered) {
        ASSERT_EQ(object->GetProgID(&progId), S_OK);
        EXPECT_EQ(std::u16string(progId), c.progId);
        // The returned string belongs to the caller.
        SysFreeString(progId);
      } else {
        EXPECT_EQ(object->GetProgID(&progId), REGDB_E_CLASSNOTREG);
        EXPECT_EQ(progId, nullptr);
      }
    }
    ASSERT_EQ(zephraDllUnregisterServer(), S_OK);
  }
  // The fixture's TearDown expects no live object, so a per-thread instance must not be left
  // behind.
  DllCanUnloadNow();  // releases the animation type of this thread
}

TEST_F(RegistrationTest, StandardEntryPointsLeaveARegistrationAlone) {
  ASSERT_EQ(zephraDllRegisterServer(), S_OK);
  const auto before = RegistrySnapshot();
  EXPECT_EQ(DllUnregisterServer(), S_OK);
  EXPECT_EQ(DllRegisterServer(), S_OK);
  // Compares the bytes of the registry's files, so a changed value shows up as well as a missing
  // key.
  EXPECT_EQ(RegistrySnapshot(), before);
}

// ---- Maps of test classes ------------------------------------------------------------

constexpr CATID kTestCategory = make_guid("9A1D3C55-0000-4000-8000-0000000000C1");

class MapRegistrationTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    test_support::ClearHive(HKEY_CLASSES_ROOT);
  }
  void TearDown() override {
    map_.reset();
    // A test that stops at a failed ASSERT skips its own unregistration, so the hive is cleared
    // here for the next one.
    test_support::ClearHive(HKEY_CLASSES_ROOT);
    ModuleTest::TearDown();
  }
  // The end entry stops the walk over the array, and the map keeps pointing into entries_, which
  // therefore stays unchanged until the map is reset.
  stratix::ObjectMap& Load(std::vector<stratix::ObjectMapEntry> entries) {
    entries_ = std::move(entries);
    entries_.push_back(stratix::ObjectMapEnd());
    return map_.emplace(entries_.data());
  }
  // A prefix of its own keeps the ProgIDs of the test classes apart from those of the module's
  // real map.
  static ObServerInfo Server() {
    ObServerInfo server;
    server.progIdPrefix = u"zephraTest";
    server.module = stratix::ModuleHandle();
    return server;
  }

 private:
  // Has to outlive map_, so it is declared first.
  std::vector<stratix::ObjectMapEntry> entries_;
  std::optional<stratix::ObjectMap> map_;
};

TEST_F(MapRegistrationTest, WalkStopsBeforeTheFirstEntryWithoutName) {
  // Has a class identifier but no name. The missing name alone ends the walk, so TestGadget behind
  // it is not registered although its entry is complete.
  stratix::ObjectMapEntry unnamed;
  unnamed.clsid = &CLSID_TestSingletonA;
  stratix::ObjectMap& map = Load({
      stratix::OrdinaryClassEntry<TestWidget>(CLSID_TestWidget, u"TestWidget"),
      stratix::CategoryEntry(kTestCategory, u"Test category"),
      unnamed,
      stratix::OrdinaryClassEntry<TestGadget>(CLSID_TestGadget, u"TestGadget"),
  });
  ASSERT_EQ(stratix::RegisterObjectMap(map, Server()), S_OK);
  EXPECT_TRUE(test_support::IsRegistered(CLSID_TestWidget));
  EXPECT_FALSE(test_support::IsRegistered(CLSID_TestGadget));
  EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT, u"Component Categories"),
            (Lines{"Component Categories", "Component Categories\\" + Text(kTestCategory) +
                                               " [409] = Test category"}));

  ASSERT_EQ(stratix::UnregisterObjectMap(map, Server()), S_OK);
  EXPECT_FALSE(test_support::IsRegistered(CLSID_TestWidget));
  // Only the category's own key is removed; the parent key remains.
  EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT, u"Component Categories"),
            Lines{"Component Categories"});
}

TEST_F(MapRegistrationTest, EmptyMapRegistersNothing) {
  const auto before = RegistrySnapshot();
  // Just the end entry is left in the array, so the walk stops at once and not even the shared
  // parent keys are created.
  stratix::ObjectMap& map = Load({});
  EXPECT_EQ(stratix::RegisterObjectMap(map, Server()), S_OK);
  EXPECT_EQ(stratix::UnregisterObjectMap(map, Server()), S_OK);
  EXPECT_EQ(RegistrySnapshot(), before);
}

}  // namespace
}  // namespace module_test
