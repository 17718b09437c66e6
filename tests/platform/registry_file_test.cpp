// The registry's hive files: persistence, atomic writes, corrupt files, other processes.
#include "platform/registry.h"

#include "platform_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <string>

TEST_F(RegistryTest, ValuesSurviveAReRead) {
  // Mixes characters the file has to escape with a lone surrogate, which is not valid UTF-16 and
  // has to come back unchanged. It is built by count because a literal cannot name it.
  const std::u16string odd = u"quote\" back\\slash \u00E9\u20AC \U0001F600 tab\t" +
                             std::u16string(1, char16_t(0xD800)) + u"end";
  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"CLSID\\{A}\\InprocServer32", u"", u"/lib/x.so"), ERROR_SUCCESS);
  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Odd \"Key\"", u"n\u00E4me", odd), ERROR_SUCCESS);
  ASSERT_EQ(WriteText(HKEY_CURRENT_USER, u"Software", u"v", u"user"), ERROR_SUCCESS);
  EXPECT_TRUE(std::filesystem::exists(HiveFile("HKEY_CLASSES_ROOT.reg")));
  EXPECT_TRUE(std::filesystem::exists(HiveFile("HKEY_CURRENT_USER.reg")));

  // Pointing the registry elsewhere and back makes it read the files again.
  const std::filesystem::path elsewhere = RegistryDir() / "elsewhere";
  setenv("STRATIX_REGISTRY_DIR", elsewhere.c_str(), 1);
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"CLSID\\{A}\\InprocServer32", u""), u"error 2");
  setenv("STRATIX_REGISTRY_DIR", RegistryDir().c_str(), 1);
  // Key names are found whatever their case. The value name two lines down shows the same for a
  // letter outside ASCII.
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"clsid\\{a}\\inprocserver32", u""), u"/lib/x.so");
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Odd \"Key\"", u"N\u00C4ME"), odd);
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, u"Software", u"v"), u"user");
}

TEST_F(RegistryTest, OpenHandlesSurviveAReRead) {
  Key key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Kept", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(SetText(key.get(), u"v", u"1"), ERROR_SUCCESS);
  setenv("STRATIX_REGISTRY_DIR", (RegistryDir() / "other").c_str(), 1);
  // An open handle is looked up in the registry that is current at the time of the call. It fails
  // here and works again once the directory is restored, without being reopened.
  EXPECT_EQ(SetText(key.get(), u"v", u"2"), ERROR_KEY_DELETED);  // no such key in that registry
  setenv("STRATIX_REGISTRY_DIR", RegistryDir().c_str(), 1);
  EXPECT_EQ(SetText(key.get(), u"v", u"3"), ERROR_SUCCESS);
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, u"Kept", u"v"), u"3");
}

TEST_F(RegistryTest, WritesLeaveOnlyTheHiveFile) {
  // Each round stores a longer text, so each one is a real change that rewrites the file.
  for (int i = 0; i < 5; ++i)
    ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Atomic", u"v", std::u16string(i + 1, u'x')), ERROR_SUCCESS);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(RegistryDir()))
    names.push_back(entry.path().filename().string());
  // A temp file left behind by any of the writes would show up here as a second name.
  EXPECT_EQ(names, std::vector<std::string>{"HKEY_CLASSES_ROOT.reg"});
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Atomic", u"v"), u"xxxxx");
}

TEST_F(RegistryTest, DirectoryIsCreatedOnFirstWriteOnly) {
  const std::filesystem::path nested = RegistryDir() / "a" / "b";
  setenv("STRATIX_REGISTRY_DIR", nested.c_str(), 1);
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Nothing", u""), u"error 2");
  // A read treats the missing directory as an empty registry and does not create it. The write
  // below creates both levels.
  EXPECT_FALSE(std::filesystem::exists(nested));
  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Something", u"", u"x"), ERROR_SUCCESS);
  EXPECT_TRUE(std::filesystem::exists(nested / "HKEY_CLASSES_ROOT.reg"));
}

TEST_F(RegistryTest, ChangesOnDiskAreSeen) {
  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Before", u"", u"x"), ERROR_SUCCESS);
  // Format 1 has no generation line and is still accepted. The file replaces what this process had
  // read before, so "Before" is gone and not merged in.
  WriteFileBytes(HiveFile(), "stratix-registry 1\nkey \"\"\nkey \"Edited\"\nvalue \"\" sz \"by hand \\u00E9\"\nend\n");
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Edited", u""), u"by hand \u00E9");
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Before", u""), u"error 2");
}

TEST_F(RegistryTest, AnotherProcessSeesWritesAndIsSeen) {
  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Shared", u"parent", u"1"), ERROR_SUCCESS);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit status. It leaves with _exit so that the exit handlers and
  // buffered output inherited from the parent do not run twice.
  if (child == 0) {
    const bool ok = ReadText(HKEY_CLASSES_ROOT, u"Shared", u"parent") == u"1" &&
                    WriteText(HKEY_CLASSES_ROOT, u"Shared", u"child", u"2") == ERROR_SUCCESS;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The parent read the hive before the fork, so it has to notice the child's write. Both values
  // being present shows that neither process undid the other's.
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Shared", u"child"), u"2");
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Shared", u"parent"), u"1");
}

// Runs the test once for each damaged file text given as the parameter.
class CorruptHive : public RegistryTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CorruptHive, GivesAnErrorAndIsNeverOverwritten) {
  const std::string bytes = GetParam();
  WriteFileBytes(HiveFile(), bytes);
  Key key;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"Edited", 0, KEY_READ, key.put()), ERROR_REGISTRY_CORRUPT);
  EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"New", 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr),
            ERROR_REGISTRY_CORRUPT);
  // The 4 bytes are one character and its terminator, so the data is valid and the hive alone
  // causes the error.
  EXPECT_EQ(RegSetValueExW(HKEY_CLASSES_ROOT, u"v", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"x"), 4),
            ERROR_REGISTRY_CORRUPT);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"Edited"), ERROR_REGISTRY_CORRUPT);
  // A failed change must not replace the damaged file with a fresh one, or whatever could still be
  // recovered from it would be lost.
  EXPECT_EQ(ReadFileBytes(HiveFile()), bytes);
  // The other hive is unaffected.
  EXPECT_EQ(WriteText(HKEY_CURRENT_USER, u"Fine", u"", u"x"), ERROR_SUCCESS);
}

// An empty file is corrupt, unlike a missing one, which reads as an empty registry. The large
// numbers are each one past their type: 18446744073709551616 is 2^64 for the generation and
// 4294967296 is 2^32 for a dword. The duplicate names differ in case alone, which does not make
// them distinct.
INSTANTIATE_TEST_SUITE_P(
    Registry, CorruptHive,
    ::testing::Values(
        "", "garbage\n", "stratix-registry 2\nkey \"\"\nend\n",        // no generation
        "stratix-registry 3\ngeneration 1\nkey \"\"\nend\n",               // a later format
        "stratix-registry 2\ngeneration +1\nkey \"\"\nend\n",
        "stratix-registry 2\ngeneration 18446744073709551616\nkey \"\"\nend\n",
        "stratix-registry 1\nkey \"\"\n",                                  // truncated: no end
        "stratix-registry 1\nkey \"\"\nkey \"Edited\"\nend",              // end without newline
        "stratix-registry 1\nkey \"\"\nend\nkey \"after\"\n",             // text after end
        "stratix-registry 1\nkey \"\"\nkey \"a\"\nkey \"A\"\nend\n",      // duplicate key
        "stratix-registry 1\nkey \"\"\nkey \"a\\\\b\"\nend\n",            // parent missing
        "stratix-registry 1\nkey \"\"\nvalue \"v\" sz \"1\"\nvalue \"V\" sz \"2\"\nend\n",
        "stratix-registry 1\nkey \"\"\nvalue \"v\" sz \"unterminated\nend\n",
        "stratix-registry 1\nkey \"\"\nvalue \"v\" sz \"bad \\q escape\"\nend\n",
        "stratix-registry 1\nkey \"\"\nvalue \"v\" sz \"short \\u12\"\nend\n",
        "stratix-registry 1\nkey \"\"\nvalue \"v\" sz \"nul \\u0000\"\nend\n",
        "stratix-registry 1\nkey \"\"\nvalue \"v\" dword 4294967296\nend\n",
        "stratix-registry 1\nkey \"\"\nvalue \"v\" dword -1\nend\n",
        "stratix-registry 1\nkey \"\"\nvalue \"v\" blob 1\nend\n",
        "stratix-registry 1\nkey \"\"\nkey \"\\\\a\"\nend\n",             // empty name
        "stratix-registry 1\r\nkey \"\"\r\nend\r\n",
        "stratix-registry 1\nkey \"\"\nkey \"raw \xC3\xA9\"\nend\n"));    // not escaped

TEST_F(RegistryTest, TooDeepHiveIsCorrupt) {
  // Each key is listed after its parent, so the depth of 600 is the one thing wrong with this
  // hive.
  std::string text = "stratix-registry 1\nkey \"\"\n";
  std::string path;
  for (int depth = 0; depth < 600; ++depth) {
    // Adds an escaped separator before each name but the first: "k", then "k\\k" as it stands in
    // the file.
    path += (depth ? "\\\\" : "") + std::string("k");
    text += "key \"" + path + "\"\n";
  }
  WriteFileBytes(HiveFile(), text + "end\n");
  Key key;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"k", 0, KEY_READ, key.put()), ERROR_REGISTRY_CORRUPT);
}

TEST_F(RegistryTest, RepairedHiveIsReadAgain) {
  WriteFileBytes(HiveFile(), "garbage\n");
  Key key;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"Fixed", 0, KEY_READ, key.put()), ERROR_REGISTRY_CORRUPT);
  // The earlier error must not stick: once the content changes, the file is parsed again.
  WriteFileBytes(HiveFile(), "stratix-registry 1\nkey \"\"\nkey \"Fixed\"\nvalue \"n\" dword 7\nend\n");
  EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"Fixed", 0, KEY_READ, key.put()), ERROR_SUCCESS);
}

TEST_F(RegistryTest, HiveThatIsNotAFileIsCorrupt) {
  std::filesystem::create_directory(HiveFile());
  // ReadText returns the code as text, and 1015 is ERROR_REGISTRY_CORRUPT. A directory in the
  // file's place is therefore not taken for a missing hive.
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Any", u""), u"error 1015");
  EXPECT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Any", u"", u"x"), ERROR_REGISTRY_CORRUPT);
  EXPECT_TRUE(std::filesystem::is_directory(HiveFile()));
}

TEST_F(RegistryTest, LongestTextValueIsWrittenAndReadBack) {
  // The limit is 1 << 20 = 1048576 characters without the terminator, and one more is refused
  // below. The letter is outside ASCII, so each one is stored as a six-character escape and the
  // file is far longer than the text.
  const std::u16string longest(1 << 20, u'\u00E9');
  Key key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Long", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(SetText(key.get(), u"v", longest), ERROR_SUCCESS);
  EXPECT_EQ(SetText(key.get(), u"w", longest + u"x"), ERROR_INVALID_PARAMETER);
  setenv("STRATIX_REGISTRY_DIR", (RegistryDir() / "away").c_str(), 1);
  // Reading from another directory drops the loaded hive, so the query below has to be answered
  // from the file.
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, u"Long", u"v"), u"error 2");
  setenv("STRATIX_REGISTRY_DIR", RegistryDir().c_str(), 1);
  DWORD size = 0;
  // Asks for the size alone, as ReadText has room for just 512 characters. The terminator is
  // counted: (1048576 + 1) * 2 = 2097154 bytes.
  ASSERT_EQ(RegQueryValueExW(key.get(), u"v", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, ((1u << 20) + 1) * 2);
}
