// Self-registration of a server's classes: the keys it writes, what it removes, where a
// failure stops it, and the path of the module it names.
#include "obcore/registration.h"

#include "obcore/obcore.h"
#include "platform/text.h"
#include "support/path_length.h"
#include "support/registry_lines.h"
#include "support/test_main.h"
#include "support/test_object.h"
#include "obcore_support.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace obcore_test {
namespace {

using Lines = std::vector<std::string>;
using test_support::RegistryLines;

constexpr CLSID kWidget = make_guid("11111111-0000-4000-8000-000000000001");
constexpr CLSID kGadget = make_guid("22222222-0000-4000-8000-000000000002");
constexpr CLSID kThird = make_guid("33333333-0000-4000-8000-000000000003");
constexpr CATID kCatA = make_guid("AAAAAAAA-0000-4000-8000-00000000000A");
constexpr CATID kCatB = make_guid("BBBBBBBB-0000-4000-8000-00000000000B");
constexpr GUID kTypeLib = make_guid("CCCCCCCC-0000-4000-8000-00000000000C");
constexpr CLSID kRecorder = make_guid("DDDDDDDD-0000-4000-8000-00000000000D");

// The null in the middle checks that such an entry is passed over and does not end the list: CatB
// is still expected to be registered.
const CATID* const kGadgetCategories[] = {&kCatA, nullptr, &kCatB};

// Its address lies inside this program, which is how ThisProgram finds the module that stands in
// as the server.
int InThisProgram = 0;
HMODULE ThisProgram() { return GetModuleHandleFromAddress(&InThisProgram); }

std::string ProgramPath() { return GetModuleFilePath(ThisProgram()); }

// A well-formed server that tests copy and change in one field. The type library is given by
// address, so kTypeLib has to outlive the result, as a constant at namespace scope does.
ObServerInfo TestServer(HMODULE module = ThisProgram()) {
  ObServerInfo server;
  server.progIdPrefix = u"zephraTest";
  server.module = module;
  server.typeLibrary = &kTypeLib;
  return server;
}

// Sets the two fields an entry needs and leaves the rest at their defaults; the expected lines
// show that the default threading model is written as "Apartment".
ObRegistrationEntry Widget() {
  ObRegistrationEntry entry;
  entry.clsid = &kWidget;
  entry.name = u"Widget";
  return entry;
}

// The fuller entry: it has categories of its own and a threading model other than the default.
ObRegistrationEntry Gadget() {
  ObRegistrationEntry entry;
  entry.clsid = &kGadget;
  entry.name = u"Gadget";
  entry.categories = kGadgetCategories;
  entry.threadingModel = ObThreadingBoth;
  return entry;
}

ObRegistrationEntry Third() {
  ObRegistrationEntry entry;
  entry.clsid = &kThird;
  entry.name = u"Third";
  return entry;
}

// The lines of one class as registration writes them.
Lines WidgetLines(const std::string& path) {
  // A line is a key, with " = " and its default value if it has one, or with a value name in
  // brackets. The category in the list is CATID_Programmable, which registration adds although
  // Widget names no category. The order must match that of RegistryLines, as whole lists are
  // compared.
  return {
      "CLSID\\{11111111-0000-4000-8000-000000000001} = zephraTest.Widget",
      "CLSID\\{11111111-0000-4000-8000-000000000001}\\Implemented Categories",
      "CLSID\\{11111111-0000-4000-8000-000000000001}\\Implemented Categories\\"
      "{40FC6ED5-2438-11CF-A3DB-080036F12502}",
      "CLSID\\{11111111-0000-4000-8000-000000000001}\\InprocServer32 = " + path,
      "CLSID\\{11111111-0000-4000-8000-000000000001}\\InprocServer32 [ThreadingModel] = Apartment",
      "CLSID\\{11111111-0000-4000-8000-000000000001}\\ProgID = zephraTest.Widget.1",
      "CLSID\\{11111111-0000-4000-8000-000000000001}\\TypeLib = "
      "{CCCCCCCC-0000-4000-8000-00000000000C}",
      "CLSID\\{11111111-0000-4000-8000-000000000001}\\VersionIndependentProgID = "
      "zephraTest.Widget",
  };
}

// Kept apart from WidgetLines because the listing is sorted by key: lines of other classes can
// fall between a class's CLSID keys and its ProgID keys.
Lines WidgetProgIdLines() {
  return {
      "zephraTest.Widget = zephraTest.Widget",
      "zephraTest.Widget\\CLSID = {11111111-0000-4000-8000-000000000001}",
      "zephraTest.Widget\\CurVer = zephraTest.Widget.1",
      "zephraTest.Widget.1 = zephraTest.Widget",
      "zephraTest.Widget.1\\CLSID = {11111111-0000-4000-8000-000000000001}",
  };
}

Lines Joined(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::string HiveGeneration() {
  // Reads the hive's file and not the registry functions, since a count of durable writes shows
  // only there. The second line carries the generation; without a file the result is an empty
  // string.
  std::ifstream in(test_support::ProgramRegistryDir() / "HKEY_CLASSES_ROOT.reg");
  std::string header, generation;
  std::getline(in, header);
  std::getline(in, generation);
  return generation;
}

// Every test starts and ends with an empty HKEY_CLASSES_ROOT.
class Registration : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  // Clearing before a test as well as after it means that leftovers of an interrupted run do not
  // matter.
  static void Clear() { test_support::ClearHive(HKEY_CLASSES_ROOT); }
  // Creates the key with its missing parents and sets its default value, to plant keys as another
  // program or an earlier registration would have left them.
  static void WriteDefault(const std::u16string& path, const std::u16string& text) {
    CRegKey key;
    // A failed assertion in a helper leaves the helper but not the test that called it, so the
    // test then goes on without the planted key.
    ASSERT_EQ(key.Create(HKEY_CLASSES_ROOT, path.c_str()), ERROR_SUCCESS);
    ASSERT_EQ(key.SetStringValue(nullptr, text.c_str()), ERROR_SUCCESS);
  }
};

TEST_F(Registration, WritesTheKeysOfEveryClass) {
  const ObRegistrationEntry entries[] = {Widget(), Gadget()};
  ASSERT_EQ(ObRegisterServer(TestServer(), entries), S_OK);
  const std::string path = ProgramPath();
  // Sorted like the listing: the CLSID keys of Widget and Gadget, then Gadget's ProgID keys, then
  // Widget's.
  const Lines expected = Joined({
      {"CLSID"},
      WidgetLines(path),
      {
          "CLSID\\{22222222-0000-4000-8000-000000000002} = zephraTest.Gadget",
          "CLSID\\{22222222-0000-4000-8000-000000000002}\\Implemented Categories",
          "CLSID\\{22222222-0000-4000-8000-000000000002}\\Implemented Categories\\"
          "{40FC6ED5-2438-11CF-A3DB-080036F12502}",
          "CLSID\\{22222222-0000-4000-8000-000000000002}\\Implemented Categories\\"
          "{AAAAAAAA-0000-4000-8000-00000000000A}",
          "CLSID\\{22222222-0000-4000-8000-000000000002}\\Implemented Categories\\"
          "{BBBBBBBB-0000-4000-8000-00000000000B}",
          "CLSID\\{22222222-0000-4000-8000-000000000002}\\InprocServer32 = " + path,
          "CLSID\\{22222222-0000-4000-8000-000000000002}\\InprocServer32 [ThreadingModel] = Both",
          "CLSID\\{22222222-0000-4000-8000-000000000002}\\ProgID = zephraTest.Gadget.1",
          "CLSID\\{22222222-0000-4000-8000-000000000002}\\TypeLib = "
          "{CCCCCCCC-0000-4000-8000-00000000000C}",
          "CLSID\\{22222222-0000-4000-8000-000000000002}\\VersionIndependentProgID = "
          "zephraTest.Gadget",
          "zephraTest.Gadget = zephraTest.Gadget",
          "zephraTest.Gadget\\CLSID = {22222222-0000-4000-8000-000000000002}",
          "zephraTest.Gadget\\CurVer = zephraTest.Gadget.1",
          "zephraTest.Gadget.1 = zephraTest.Gadget",
          "zephraTest.Gadget.1\\CLSID = {22222222-0000-4000-8000-000000000002}",
      },
      WidgetProgIdLines(),
  });
  // The whole hive is compared, so a key too many fails the test just as a missing one does.
  EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT), expected);

  LPOLESTR progId = nullptr;
  // The lookup by class gives the ProgID with its version, while the lookup by name below works
  // with the one without.
  ASSERT_EQ(ProgIDFromCLSID(kGadget, &progId), S_OK);
  EXPECT_EQ(std::u16string(progId), u"zephraTest.Gadget.1");
  // The string was allocated for the caller, who has to free it.
  CoTaskMemFree(progId);
  CLSID found{};
  EXPECT_EQ(CLSIDFromProgID(u"zephraTest.Widget", &found), S_OK);
  EXPECT_EQ(found, kWidget);
}

TEST_F(Registration, WithoutATypeLibraryThereIsNoTypeLibKey) {
  ObServerInfo server = TestServer();
  server.typeLibrary = nullptr;
  ASSERT_EQ(ObRegisterEntry(server, Widget()), S_OK);
  Lines expected = Joined({{"CLSID"}, WidgetLines(ProgramPath()), WidgetProgIdLines()});
  // The expectation is the full list less the type library line, so it also shows that nothing
  // else depends on the library.
  std::erase_if(expected, [](const std::string& line) { return line.find("TypeLib") != std::string::npos; });
  EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT), expected);
}

TEST_F(Registration, RegisteringAgainLeavesOneSetOfKeys) {
  ASSERT_EQ(ObRegisterEntry(TestServer(), Widget()), S_OK);
  const Lines once = RegistryLines(HKEY_CLASSES_ROOT);
  // A foreign key two levels deep inside the class's own. It must be gone after the second
  // registration, which therefore replaces the class's whole tree instead of writing over it.
  WriteDefault(u"CLSID\\{11111111-0000-4000-8000-000000000001}\\AddedByTheHost\\Deeper", u"x");
  ASSERT_EQ(ObRegisterEntry(TestServer(), Widget()), S_OK);
  EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT), once);
}

TEST_F(Registration, UnregisteringRemovesEverythingAndAgainSucceeds) {
  const ObRegistrationEntry entries[] = {Widget(), Gadget()};
  ASSERT_EQ(ObRegisterServer(TestServer(), entries), S_OK);
  ASSERT_EQ(ObUnregisterServer(TestServer(), entries), S_OK);
  // The CLSID key itself is shared by all classes and stays, though it is empty now.
  EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT), Lines{"CLSID"});
  // Removing classes that are not there counts as success, so a caller can repeat the removal.
  EXPECT_EQ(ObUnregisterServer(TestServer(), entries), S_OK);  // not registered
  LPOLESTR progId = nullptr;
  EXPECT_EQ(ProgIDFromCLSID(kWidget, &progId), REGDB_E_CLASSNOTREG);
}

// A class registered before under other.Widget.1 loses those keys, whether it is registered
// or removed now; other classes of that prefix keep theirs.
class EarlierPrefix : public Registration, public ::testing::WithParamInterface<bool> {};

TEST_P(EarlierPrefix, LosesItsKeys) {
  const bool registering = GetParam();
  // The old ProgID is the lead to the old keys: its part before the first dot, "other", together
  // with the entry's name gives other.Widget and other.Widget.1. No server or entry passed below
  // mentions "other".
  WriteDefault(u"CLSID\\{11111111-0000-4000-8000-000000000001}\\ProgID", u"other.Widget.1");
  WriteDefault(u"other.Widget\\CLSID", u"{11111111-0000-4000-8000-000000000001}");
  WriteDefault(u"other.Widget.1\\CLSID", u"{11111111-0000-4000-8000-000000000001}");
  // Shares the prefix but not the class name, so it must survive both runs.
  WriteDefault(u"other.Gadget", u"other.Gadget");
  const HRESULT hr = registering ? ObRegisterEntry(TestServer(), Widget())
                                 : ObUnregisterEntry(TestServer(), Widget());
  ASSERT_EQ(hr, S_OK);
  const Lines others = {"other.Gadget = other.Gadget"};
  // "other.Gadget" sorts after the CLSID keys and before "zephraTest", hence its place between the
  // two Widget lists.
  const Lines expected = registering ? Joined({{"CLSID"}, WidgetLines(ProgramPath()), others,
                                               WidgetProgIdLines()})
                                     : Joined({{"CLSID"}, others});
  EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT), expected);
}

// Bool() runs the test with false and with true; the function turns these into readable test
// names.
INSTANTIATE_TEST_SUITE_P(Registration, EarlierPrefix, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Register" : "Unregister"; });

TEST_F(Registration, EarlierKeysOfAProgIdWithoutLibraryPartStay) {
  // Without a dot there is no library part from which to form the names of older keys.
  WriteDefault(u"CLSID\\{11111111-0000-4000-8000-000000000001}\\ProgID", u"NoDot");
  WriteDefault(u"NoDot", u"kept");
  ASSERT_EQ(ObUnregisterEntry(TestServer(), Widget()), S_OK);
  EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT, u"NoDot"), Lines{"NoDot = kept"});
  // The call succeeds, yet the class's own key is left as well as the key named NoDot.
  EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT, u"CLSID"),
            (Lines{"CLSID", "CLSID\\{11111111-0000-4000-8000-000000000001}",
                   "CLSID\\{11111111-0000-4000-8000-000000000001}\\ProgID = NoDot"}));
  RegDeleteTreeW(HKEY_CLASSES_ROOT, u"NoDot");
}

// A ProgID that is a path names no keys outside the class's own.
TEST_F(Registration, ProgIdThatIsAPathReachesNothingElse) {
  // Cut at its dot and joined with the entry's name, this ProgID would give "Component
  // Categories\x.Widget", the key planted below. That key must stay, while the class's own key is
  // removed as usual.
  WriteDefault(u"CLSID\\{11111111-0000-4000-8000-000000000001}\\ProgID",
               u"Component Categories\\x.y");
  WriteDefault(u"Component Categories\\x.Widget", u"kept");
  ASSERT_EQ(ObUnregisterEntry(TestServer(), Widget()), S_OK);
  EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT),
            (Lines{"CLSID", "Component Categories", "Component Categories\\x.Widget = kept"}));
}

TEST_F(Registration, AServerIsOneDurableWrite) {
  // Without a hive file HiveGeneration would return an empty string, and substr(11) on that
  // throws.
  ASSERT_EQ(ObRegisterEntry(TestServer(), Third()), S_OK);  // the hive exists
  const ObRegistrationEntry entries[] = {Widget(), Gadget(), Third()};
  // The number starts after the first 11 characters of the generation line.
  const long long before = std::stoll(HiveGeneration().substr(11));
  ASSERT_EQ(ObRegisterServer(TestServer(), entries), S_OK);
  // Three classes with many keys raise the generation by one, so the whole list reaches the file
  // in a single write. The removal below adds one more.
  EXPECT_EQ(std::stoll(HiveGeneration().substr(11)), before + 1);
  ASSERT_EQ(ObUnregisterServer(TestServer(), entries), S_OK);
  EXPECT_EQ(std::stoll(HiveGeneration().substr(11)), before + 2);
}

TEST_F(Registration, CategoryEntryRegistersTheCategory) {
  // Longer than a category description can be: CATEGORYINFO has room for 128 characters,
  // terminator included, so 127 of the 200 are expected in the registry. The entry keeps just a
  // pointer to the text, so this string has to live through both calls.
  const std::u16string longDescription(200, u'd');
  ObRegistrationEntry category;
  category.clsid = &kCatA;
  category.name = longDescription.c_str();
  // Makes the entry describe a category: clsid is then a category identifier and name its
  // description, and the keys go under "Component Categories" instead of CLSID.
  category.categoryEntry = true;
  ASSERT_EQ(ObRegisterEntry(TestServer(), category), S_OK);
  EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT, u"Component Categories"),
            (Lines{"Component Categories",
                   "Component Categories\\{AAAAAAAA-0000-4000-8000-00000000000A} [409] = " +
                       std::string(127, 'd')}));
  // Removes the category's key but leaves the shared parent key, as with CLSID.
  ASSERT_EQ(ObUnregisterEntry(TestServer(), category), S_OK);
  EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT, u"Component Categories"),
            Lines{"Component Categories"});
}

TEST_F(Registration, ErrorLookupKeyNamesTheLookupClassesProgId) {
  ObRegistrationEntry gadget = Gadget();
  gadget.errorLookupClass = &kWidget;
  const std::u16string errors = u"CLSID\\{22222222-0000-4000-8000-000000000002}\\ExtendedErrors";
  // With no ProgID to be found for the lookup class, its key gets the fixed text "Error Lookup
  // Service", and the registration still succeeds.
  ASSERT_EQ(ObRegisterEntry(TestServer(), gadget), S_OK);  // the lookup class is not registered
  EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT, errors),
            (Lines{"CLSID\\{22222222-0000-4000-8000-000000000002}\\ExtendedErrors",
                   "CLSID\\{22222222-0000-4000-8000-000000000002}\\ExtendedErrors\\"
                   "{11111111-0000-4000-8000-000000000001} = Error Lookup Service"}));
  // Widget stands first so that its ProgID is there when Gadget's key is written. Both are in one
  // call, so the lookup has to see keys written earlier in that same call.
  const ObRegistrationEntry both[] = {Widget(), gadget};
  ASSERT_EQ(ObRegisterServer(TestServer(), both), S_OK);
  EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT, errors).back(),
            "CLSID\\{22222222-0000-4000-8000-000000000002}\\ExtendedErrors\\"
            "{11111111-0000-4000-8000-000000000001} = zephraTest.Widget.1");
}

TEST_F(Registration, MalformedServersAndEntriesAreRefused) {
  struct Case {
    const char* what;
    ObServerInfo server;
    ObRegistrationEntry entry;
  };
  std::vector<Case> cases;
  // Starts from a well-formed server and entry and applies one change, so that change alone
  // explains the refusal.
  auto add = [&](const char* what, auto change) {
    Case c{what, TestServer(), Widget()};
    change(c);
    cases.push_back(c);
  };
  add("no prefix", [](Case& c) { c.server.progIdPrefix = nullptr; });
  add("empty prefix", [](Case& c) { c.server.progIdPrefix = u""; });
  // A backslash in the prefix or in the name would make the ProgID a path to some other key, so
  // both are refused.
  add("prefix that is a path", [](Case& c) { c.server.progIdPrefix = u"a\\b"; });
  add("no module", [](Case& c) { c.server.module = nullptr; });
  add("no category manager", [](Case& c) { c.server.categoryManager = nullptr; });
  add("no class identifier", [](Case& c) { c.entry.clsid = nullptr; });
  add("no name", [](Case& c) { c.entry.name = nullptr; });
  add("name that is a path", [](Case& c) { c.entry.name = u"..\\Widget"; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ObRegisterEntry(c.server, c.entry), E_INVALIDARG);
    EXPECT_EQ(ObUnregisterEntry(c.server, c.entry), E_INVALIDARG);
    // Third is well-formed and comes first. As the hive must still be empty at the end, a bad
    // entry later in the list has to be found before Third is written.
    const ObRegistrationEntry entries[] = {Third(), c.entry};
    EXPECT_EQ(ObRegisterServer(c.server, entries), E_INVALIDARG);
  }
  EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT), Lines{});  // nothing was written
  // An unknown threading model has its own result, SELFREG_E_CLASS, and is not reported as a
  // malformed argument.
  ObRegistrationEntry unknownModel = Widget();
  unknownModel.threadingModel = 3;
  EXPECT_EQ(ObRegisterEntry(TestServer(), unknownModel), SELFREG_E_CLASS);
}

// ---- The module's path ----------------------------------------------------------------

// A copy of the test server whose full path has exactly `length` characters.
std::filesystem::path ServerCopy(std::size_t length) {
  return test_support::CopyAtPathLength(OBCORE_TEST_SERVER, test_support::ProgramRegistryDir(),
                                        length);
}

TEST_F(Registration, ModulePathOfAtMost260CharactersIsWrittenWhole) {
  // One below the limit, the limit itself, one above it and far above it, which would catch a
  // check that is off by one.
  for (std::size_t length : {259u, 260u, 261u, 400u}) {
    SCOPED_TRACE(length);
    const std::filesystem::path copy = ServerCopy(length);
    ASSERT_EQ(copy.string().size(), length);
    HMODULE module = LoadLibraryA(copy.c_str());
    ASSERT_NE(module, nullptr);
    const ObRegistrationEntry entries[] = {Widget(), Gadget()};
    if (length <= kObMaxModulePath) {
      ASSERT_EQ(ObRegisterServer(TestServer(module), entries), S_OK);
      CRegKey key;
      ASSERT_EQ(key.Open(HKEY_CLASSES_ROOT,
                         u"CLSID\\{22222222-0000-4000-8000-000000000002}\\InprocServer32"),
                ERROR_SUCCESS);
      // Holds the longest path that gets here with room to spare, so a path cut short could not be
      // blamed on this buffer.
      OLECHAR text[512];
      ULONG chars = 512;
      ASSERT_EQ(key.QueryStringValue(nullptr, text, &chars), ERROR_SUCCESS);
      // Compares every character with the path of the copy; a cut path would name another file or
      // none.
      EXPECT_EQ(std::u16string(text), Wide(copy.string()));
    } else {
      // A longer path is an error, not a cut one; the first class stops the registration.
      EXPECT_EQ(ObRegisterServer(TestServer(module), entries), SELFREG_E_CLASS);
      // No key is left from the failed registration, not even CLSID.
      EXPECT_EQ(RegistryLines(HKEY_CLASSES_ROOT), Lines{});
    }
    // Keys from the 260-character case would otherwise still be there when the 261-character case
    // expects an empty hive.
    Clear();
    FreeLibrary(module);
  }
}

// ---- The component category manager -----------------------------------------------------

// A category manager that records its calls, fails the one at a given position, and counts
// how many managers were made.
struct CategoryLog {
  // One line of text per call in the order made, which lets a test compare a whole sequence at
  // once.
  std::vector<std::string> calls;
  int made = 0;
  // The default is a position no call reaches, so nothing fails unless a test sets it.
  std::size_t failAt = SIZE_MAX;  // position in calls, from 0
};
CategoryLog categoryLog;

// Turns the identifiers used here into short names for the log; one it does not know becomes "?"
// and would fail a comparison.
std::string Name(REFGUID guid) {
  if (guid == kWidget) return "Widget";
  if (guid == kGadget) return "Gadget";
  if (guid == kThird) return "Third";
  if (guid == kCatA) return "CatA";
  if (guid == kCatB) return "CatB";
  if (guid == CATID_Programmable) return "Programmable";
  return "?";
}

// Logs a call first and, for the categories of a class, passes it on to the standard manager when
// the log lets it succeed. The registry thus ends up as it would without the recorder. Registering
// a category itself is logged but not passed on.
class RecordingCategories final : public test_support::TestObject<ICatRegister> {
 public:
  HRESULT RegisterCategories(ULONG count, CATEGORYINFO* infos) override {
    // Names the first element alone, so these methods need a count of at least one.
    return Record("RegisterCategories " + Name(infos[0].catid), count);
  }
  HRESULT UnRegisterCategories(ULONG count, CATID* catids) override {
    return Record("UnRegisterCategories " + Name(catids[0]), count);
  }
  HRESULT RegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID* catids) override {
    // Record decides before the real call is made, so a call chosen to fail leaves the registry
    // unchanged.
    const HRESULT hr = Record("Register " + Name(clsid) + " " + Name(catids[0]), count);
    return SUCCEEDED(hr) ? Real()->RegisterClassImplCategories(clsid, count, catids) : hr;
  }
  HRESULT UnRegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID* catids) override {
    const HRESULT hr = Record("Unregister " + Name(clsid) + " " + Name(catids[0]), count);
    return SUCCEEDED(hr) ? Real()->UnRegisterClassImplCategories(clsid, count, catids) : hr;
  }
  HRESULT RegisterClassReqCategories(REFCLSID, ULONG, CATID*) override { return E_NOTIMPL; }
  HRESULT UnRegisterClassReqCategories(REFCLSID, ULONG, CATID*) override { return E_NOTIMPL; }

 private:
  static HRESULT Record(std::string call, ULONG count) {
    // A count of one adds nothing to the text, so the plain strings a test expects also check that
    // categories are passed one at a time.
    if (count != 1) call += " count " + std::to_string(count);
    categoryLog.calls.push_back(call);
    // The call was just appended, so its position is the size less one: with failAt 0 the first
    // call fails. It is logged even when it fails.
    return categoryLog.calls.size() - 1 == categoryLog.failAt ? E_ACCESSDENIED : S_OK;
  }
  // Asks for the standard class and not for kRecorder, so a forwarded call does not come back to
  // the recorder.
  static ComPtr<ICatRegister> Real() { return ObCreate<ICatRegister>(CLSID_StdComponentCategoriesMgr); }
};

class RecorderFactory final : public test_support::TestObject<IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown*, REFIID iid, void** out) override {
    // Counted per object, so a test can tell one shared manager from a new one per call.
    ++categoryLog.made;
    // The query gives the caller a reference of its own; the local one ends with the function,
    // also when the interface is refused.
    auto object = ComPtr<ICatRegister>::adopt(new RecordingCategories);
    return object->QueryInterface(iid, out);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

// Answers for kRecorder alone and returns its factory, which is how the code under test comes to
// use the recorder as its category manager.
HRESULT RecorderProvider(REFCLSID clsid, REFIID iid, void** out) {
  *out = nullptr;
  if (clsid != kRecorder) return CLASS_E_CLASSNOTAVAILABLE;
  auto factory = ComPtr<IClassFactory>::adopt(new RecorderFactory);
  return factory->QueryInterface(iid, out);
}

class CategoryManagerCalls : public Registration {
 protected:
  void SetUp() override {
    Registration::SetUp();
    // The log is global and would otherwise still hold the calls and the failure position of an
    // earlier test.
    categoryLog = {};
    ASSERT_EQ(ObRegisterClassProvider(&RecorderProvider), S_OK);
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp.
    ObUnregisterClassProvider(&RecorderProvider);
    Registration::TearDown();
  }
  static ObServerInfo Server() {
    ObServerInfo server = TestServer();
    // The one difference from TestServer: categories now go through the recorder.
    server.categoryManager = &kRecorder;
    return server;
  }
};

TEST_F(CategoryManagerCalls, OneManagerForEverySingleCall) {
  const ObRegistrationEntry entries[] = {Widget(), Gadget(), Third()};
  ASSERT_EQ(ObRegisterServer(Server(), entries), S_OK);
  ASSERT_EQ(ObUnregisterServer(Server(), entries), S_OK);
  // Registering makes five calls, CATID_Programmable first for a class and then its own
  // categories. Removing makes two, for Gadget's own categories; CATID_Programmable is not
  // unregistered through the manager, so Widget and Third cause no call.
  const std::vector<std::string> expected = {
      "Register Widget Programmable", "Register Gadget Programmable", "Register Gadget CatA",
      "Register Gadget CatB",         "Register Third Programmable",  "Unregister Gadget CatA",
      "Unregister Gadget CatB",
  };
  EXPECT_EQ(categoryLog.calls, expected);
  // Seven calls, seven managers: a manager is made for one call and not kept.
  EXPECT_EQ(categoryLog.made, int(expected.size()));
}

TEST_F(CategoryManagerCalls, FailureStopsWhereItHappens) {
  struct Case {
    const char* what;
    bool unregister;
    std::size_t failAt;
    HRESULT expected;
    std::size_t calls;  // made before it stopped, the failing one included
    bool widget, gadget, third;  // registered afterwards
  };
  // The failing call returns E_ACCESSDENIED, but the caller sees SELFREG_E_CLASS for
  // CATID_Programmable and E_FAIL for a class's own category. With failAt 2 the calls are Widget,
  // Gadget and Gadget CatA; Gadget's keys were written before and stay, and Third is not reached.
  // On removal with failAt 0, Widget is already gone, while Gadget and Third remain.
  const Case cases[] = {
      {"first class's CATID_Programmable", false, 0, SELFREG_E_CLASS, 1, true, false, false},
      {"second class's CATID_Programmable", false, 1, SELFREG_E_CLASS, 2, true, true, false},
      {"second class's own category", false, 2, E_FAIL, 3, true, true, false},
      {"second class's last category", false, 3, E_FAIL, 4, true, true, false},
      {"removing the second class's category", true, 0, E_FAIL, 1, false, true, true},
      {"removing its second category", true, 1, E_FAIL, 2, false, true, true},
  };
  const ObRegistrationEntry entries[] = {Widget(), Gadget(), Third()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    if (c.unregister) {
      // Uses the standard manager, so the log and its positions begin with the removal under test.
      ASSERT_EQ(ObRegisterServer(TestServer(), entries), S_OK);
    }
    categoryLog = {};
    // Set after the reset, which would put it back to "no failure".
    categoryLog.failAt = c.failAt;
    EXPECT_EQ(c.unregister ? ObUnregisterServer(Server(), entries)
                           : ObRegisterServer(Server(), entries),
              c.expected);
    EXPECT_EQ(categoryLog.calls.size(), c.calls);
    EXPECT_EQ(test_support::IsRegistered(kWidget), c.widget);
    EXPECT_EQ(test_support::IsRegistered(kGadget), c.gadget);
    EXPECT_EQ(test_support::IsRegistered(kThird), c.third);
  }
}

TEST_F(CategoryManagerCalls, ManagerThatCannotBeMadeStopsTheFirstClass) {
  ObServerInfo server = TestServer();
  // No provider or registry key in this test offers this class. The server keeps its address, so
  // the variable has to live until the call below is done.
  const CLSID nowhere = make_guid("EEEEEEEE-0000-4000-8000-00000000000E");
  server.categoryManager = &nowhere;
  const ObRegistrationEntry entries[] = {Widget(), Gadget()};
  // Failing to make the manager gives the same result as a failing CATID_Programmable call, and
  // Gadget is not started.
  EXPECT_EQ(ObRegisterServer(server, entries), SELFREG_E_CLASS);
  EXPECT_TRUE(test_support::IsRegistered(kWidget));  // the keys written before the category call stay
  EXPECT_FALSE(test_support::IsRegistered(kGadget));
}

}  // namespace
}  // namespace obcore_test
