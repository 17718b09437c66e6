// Registry operations: keys, values, enumeration, deletion and handle checks.
#include "platform/registry.h"

#include "platform_support.h"

#include <cstring>
#include <ostream>
#include <string>

namespace {

// The size has to be exactly 4 for REG_DWORD; the dword_short and dword_long cases below show 3
// and 8 being refused.
LONG set_number(HKEY key, const char16_t* name, DWORD value) {
  return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

std::u16string get_text(HKEY key, const char16_t* name) {
  // Zero-filled, so the conversion to a string on return finds a NUL even when the query fails and
  // writes nothing. The checks are EXPECT because ASSERT cannot be used in a function that returns
  // a value.
  char16_t buffer[256] = {};
  DWORD size = sizeof buffer;
  DWORD type = 0;
  EXPECT_EQ(RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  return buffer;
}

// Opens the key if it exists and makes it otherwise. The handle goes to key, which must be empty,
// and disposition tells the two outcomes apart for callers that pass it.
LONG create(HKEY parent, const char16_t* path, Key& key, DWORD* disposition = nullptr) {
  return RegCreateKeyExW(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                         nullptr, key.put(), disposition);
}

std::u16string enum_name(HKEY key, DWORD index, LONG expected = ERROR_SUCCESS) {
  char16_t name[256];
  // Counted in characters. On the way in it is the capacity with room for the NUL, on the way out
  // the length without it, which is why the string below is built from length alone.
  DWORD length = 256;
  EXPECT_EQ(RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr), expected);
  // When an error is expected, name has not been filled in, so it is not read.
  return expected == ERROR_SUCCESS ? std::u16string(name, length) : std::u16string();
}

}  // namespace

TEST_F(RegistryTest, CreateMakesIntermediateKeysAndReportsDisposition) {
  Key key;
  DWORD disposition = 0;
  ASSERT_EQ(create(HKEY_CURRENT_USER, u"Software\\Zephra\\Settings", key, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  Key again;
  // The same path in other letter case has to reach the key made above, not make a second one.
  ASSERT_EQ(create(HKEY_CURRENT_USER, u"SOFTWARE\\zephra\\settings", again, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  Key middle;
  // The first create named only the full path, so this key exists only because it was made on the
  // way.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\ZEPHRA", 0, KEY_READ, middle.put()), ERROR_SUCCESS);
  Key classes;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"Software", 0, KEY_READ, classes.put()),
            ERROR_FILE_NOT_FOUND);  // hives are separate
  // A failed open must leave the handle null, or the destructor of Key would close something that
  // was never opened.
  EXPECT_EQ(classes.get(), nullptr);
}

TEST_F(RegistryTest, TextValuesIncludeTheirNul) {
  Key key;
  ASSERT_EQ(create(HKEY_CLASSES_ROOT, u"CLSID\\{X}", key), ERROR_SUCCESS);
  ASSERT_EQ(SetText(key.get(), nullptr, u"default"), ERROR_SUCCESS);
  ASSERT_EQ(SetText(key.get(), u"ThreadingModel", u"Apartment"), ERROR_SUCCESS);
  EXPECT_EQ(get_text(key.get(), u""), u"default");  // null and "" both name the default
  EXPECT_EQ(get_text(key.get(), u"threadingmodel"), u"Apartment");

  DWORD type = 0, size = 0;
  // A null data pointer asks only for type and size, which succeeds without a buffer.
  ASSERT_EQ(RegQueryValueExW(key.get(), u"ThreadingModel", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 20u);  // 9 characters and the NUL
  char16_t small[4] = {u'x', u'x', u'x', u'x'};
  // 8 bytes, less than the 20 needed. The call has to report the needed size and leave the buffer
  // alone, so a caller can allocate and try again.
  size = sizeof small;
  EXPECT_EQ(RegQueryValueExW(key.get(), u"ThreadingModel", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 20u);
  EXPECT_EQ(small[0], u'x');
  EXPECT_EQ(RegQueryValueExW(key.get(), u"Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, TextWithoutNulIsStoredTerminated) {
  Key key;
  ASSERT_EQ(create(HKEY_CURRENT_USER, u"Text", key), ERROR_SUCCESS);
  const char16_t raw[] = {u'a', u'b', u'c'};
  // 6 bytes are the three characters with no NUL. The stored value grows to (3 + 1) * 2 = 8 bytes,
  // so a reader can rely on the terminator.
  ASSERT_EQ(RegSetValueExW(key.get(), u"v", 0, REG_SZ, reinterpret_cast<const BYTE*>(raw), 6), ERROR_SUCCESS);
  DWORD size = 0;
  ASSERT_EQ(RegQueryValueExW(key.get(), u"v", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(get_text(key.get(), u"v"), u"abc");
}

TEST_F(RegistryTest, NumberValues) {
  Key key;
  ASSERT_EQ(create(HKEY_CURRENT_USER, u"Numbers", key), ERROR_SUCCESS);
  // The four bytes differ and the top bit is set, so a swapped, cut or sign-extended value would
  // not compare equal.
  ASSERT_EQ(set_number(key.get(), u"Count", 0xDEADBEEF), ERROR_SUCCESS);
  DWORD value = 0, type = 0, size = sizeof value;
  ASSERT_EQ(RegQueryValueExW(key.get(), u"Count", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(value, 0xDEADBEEFu);
}

// A type and size pair that RegSetValueExW must refuse. The test passes an 8-byte array with it,
// so size must not exceed 8.
struct BadValue {
  const char* name;
  DWORD type;
  DWORD size;
};

// The case's name, in the test names and failure messages (not the bytes of the case).
void PrintTo(const BadValue& c, std::ostream* os) { *os << c.name; }

// Takes the temporary registry directory from RegistryTest and the case from WithParamInterface.
// TestWithParam would not fit here, since it derives from testing::Test itself and would bring in
// a second copy of that base.
class RegistryBadValue : public RegistryTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(RegistryBadValue, IsRefused) {
  Key key;
  ASSERT_EQ(create(HKEY_CURRENT_USER, u"Bad", key), ERROR_SUCCESS);
  const BYTE data[8] = {1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(RegSetValueExW(key.get(), u"v", 0, GetParam().type, data, GetParam().size),
            ERROR_INVALID_PARAMETER);
  // With every output pointer null the query only tests for existence: a refused write must not
  // leave a value behind.
  EXPECT_EQ(RegQueryValueExW(key.get(), u"v", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
}

INSTANTIATE_TEST_SUITE_P(Registry, RegistryBadValue,
                         ::testing::Values(BadValue{"dword_short", REG_DWORD, 3},
                                           BadValue{"dword_long", REG_DWORD, 8},
                                           BadValue{"sz_odd", REG_SZ, 3},
                                           BadValue{"unknown_type", 7, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryTest, NullDataWithSize) {
  Key key;
  ASSERT_EQ(create(HKEY_CURRENT_USER, u"Bad", key), ERROR_SUCCESS);
  // Null data is refused when the size claims 4 bytes, since there is nothing to read them from.
  EXPECT_EQ(RegSetValueExW(key.get(), u"v", 0, REG_SZ, nullptr, 4), ERROR_INVALID_PARAMETER);
  BYTE buffer[4];
  // A buffer without a size pointer is refused, because the call could not know how much fits.
  EXPECT_EQ(RegQueryValueExW(key.get(), u"v", nullptr, nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, DeleteValue) {
  Key key;
  ASSERT_EQ(create(HKEY_CURRENT_USER, u"Values", key), ERROR_SUCCESS);
  ASSERT_EQ(set_number(key.get(), u"a", 1), ERROR_SUCCESS);
  // Value names ignore case here too: "A" removes the value stored as "a", and a second delete
  // finds nothing.
  EXPECT_EQ(RegDeleteValueW(key.get(), u"A"), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(key.get(), u"a", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValueW(key.get(), u"a"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, EnumeratesSubKeysInCaseInsensitiveOrder) {
  Key root;
  ASSERT_EQ(create(HKEY_CLASSES_ROOT, u"Enum", root), ERROR_SUCCESS);
  for (const char16_t* name : {u"beta", u"Alpha", u"GAMMA", u"alpha2"}) {
    // Closed at the end of each pass. The key itself stays in the registry, so the enumeration
    // below still finds it.
    Key child;
    ASSERT_EQ(create(root.get(), name, child), ERROR_SUCCESS);
  }
  // The order comes from the names, not from creation, and ignores case. A plain comparison of
  // character codes would give Alpha, GAMMA, alpha2, beta instead.
  EXPECT_EQ(enum_name(root.get(), 0), u"Alpha");
  EXPECT_EQ(enum_name(root.get(), 1), u"alpha2");
  EXPECT_EQ(enum_name(root.get(), 2), u"beta");
  EXPECT_EQ(enum_name(root.get(), 3), u"GAMMA");
  // Four children have indexes 0 to 3, so 4 is the first index past the end; callers can loop
  // until this code appears.
  enum_name(root.get(), 4, ERROR_NO_MORE_ITEMS);

  char16_t name[4];
  DWORD length = 4;  // "alpha2" needs 7 with its NUL
  EXPECT_EQ(RegEnumKeyExW(root.get(), 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  // The reported length leaves out the NUL, so a retry needs a capacity of length + 1, here 7.
  EXPECT_EQ(length, 6u);
}

TEST_F(RegistryTest, EnumeratesValuesInCaseInsensitiveOrder) {
  Key key;
  ASSERT_EQ(create(HKEY_CLASSES_ROOT, u"Values", key), ERROR_SUCCESS);
  ASSERT_EQ(SetText(key.get(), u"beta", u"b"), ERROR_SUCCESS);
  ASSERT_EQ(set_number(key.get(), u"Alpha", 7), ERROR_SUCCESS);
  // Stored last but listed first, because the default value has the empty name, which sorts before
  // the others.
  ASSERT_EQ(SetText(key.get(), nullptr, u"default"), ERROR_SUCCESS);

  struct Expected {
    std::u16string name;
    DWORD type;
    DWORD size;
  };
  // Text sizes are bytes with the NUL: "default" is (7 + 1) * 2 = 16 and "b" is (1 + 1) * 2 = 4.
  // Names come back in the letter case they were stored with.
  const Expected expected[] = {{u"", REG_SZ, 16}, {u"Alpha", REG_DWORD, 4}, {u"beta", REG_SZ, 4}};
  for (DWORD i = 0; i < 3; ++i) {
    char16_t name[16];
    DWORD length = 16, type = 0, size = 0;
    // The data pointer is null, so this reads the name, type and size without fetching the value.
    ASSERT_EQ(RegEnumValueW(key.get(), i, name, &length, nullptr, &type, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name, length), expected[i].name);
    EXPECT_EQ(type, expected[i].type);
    EXPECT_EQ(size, expected[i].size);
  }
  char16_t name[16];
  DWORD length = 16;
  char16_t text[8];
  DWORD size = sizeof text;
  ASSERT_EQ(RegEnumValueW(key.get(), 0, name, &length, nullptr, nullptr,
                          reinterpret_cast<BYTE*>(text), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(text), u"default");
  // Both counts are input and output. The call above left length at 0 for the empty name, so each
  // has to be set again before the next call.
  length = 16;
  size = 4;  // "default" needs 16 bytes
  EXPECT_EQ(RegEnumValueW(key.get(), 0, name, &length, nullptr, nullptr,
                          reinterpret_cast<BYTE*>(text), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 16u);
  length = 5;  // "Alpha" needs 6 with its NUL
  EXPECT_EQ(RegEnumValueW(key.get(), 1, name, &length, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);
  // Again without the NUL. The number equals the capacity passed in, so only the return code shows
  // that the name did not fit.
  EXPECT_EQ(length, 5u);
  length = 16;
  EXPECT_EQ(RegEnumValueW(key.get(), 3, name, &length, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, DeleteKeyOnlyWithoutSubKeys) {
  Key key;
  ASSERT_EQ(create(HKEY_CLASSES_ROOT, u"Parent\\Child", key), ERROR_SUCCESS);
  // Parent was made on the way to Child and still holds it, so the delete is refused; there is no
  // recursive removal. Once Child is gone the same call succeeds.
  EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"Parent"), ERROR_ACCESS_DENIED);
  // The open handle in key does not prevent the delete.
  EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"parent\\child"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"Parent\\Child"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"Parent"), ERROR_SUCCESS);
  // A null path is an error, not a request to delete the root itself.
  EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, HandleOfADeletedKey) {
  Key key;
  ASSERT_EQ(create(HKEY_CLASSES_ROOT, u"Doomed", key), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"Doomed"), ERROR_SUCCESS);
  // The handle outlives its key. Reads, writes, enumeration and creating a child all answer
  // ERROR_KEY_DELETED, which stays distinct from ERROR_INVALID_HANDLE.
  EXPECT_EQ(set_number(key.get(), u"x", 1), ERROR_KEY_DELETED);
  EXPECT_EQ(RegQueryValueExW(key.get(), u"x", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  Key child;
  EXPECT_EQ(create(key.get(), u"Child", child), ERROR_KEY_DELETED);
  enum_name(key.get(), 0, ERROR_KEY_DELETED);
  // A handle to a deleted key still has to be closed, and that succeeds. release() comes first so
  // that the destructor does not close it again.
  EXPECT_EQ(RegCloseKey(key.release()), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ClosedAndBogusHandles) {
  Key key;
  ASSERT_EQ(create(HKEY_CURRENT_USER, u"Handles", key), ERROR_SUCCESS);
  // Taken out of key because the test closes it by hand; closed then keeps the stale value for the
  // calls below.
  HKEY closed = key.release();
  ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE);
  EXPECT_EQ(set_number(closed, u"x", 1), ERROR_INVALID_HANDLE);
  int notAKey = 0;
  // The address of a local int is a readable pointer that was never a key handle. The call has to
  // recognise that and report it.
  HKEY bogus = reinterpret_cast<HKEY>(&notAKey);
  Key out;
  EXPECT_EQ(RegOpenKeyExW(bogus, u"x", 0, KEY_READ, out.put()), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueExW(nullptr, u"x", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
  // Built in the same way as a predefined key but not accepted as one, so the form of the handle
  // alone is not enough.
  EXPECT_EQ(RegDeleteKeyW(PredefinedKey(0x80000005u), u"x"), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_CLASSES_ROOT), ERROR_SUCCESS);  // predefined keys stay usable
  EXPECT_EQ(create(HKEY_CLASSES_ROOT, u"Still", out), ERROR_SUCCESS);
}

TEST_F(RegistryTest, BadPaths) {
  Key key;
  // The path is a, two backslashes, b: the empty part between the separators is refused. The next
  // line does the same for an empty first part.
  EXPECT_EQ(create(HKEY_CURRENT_USER, u"a\\\\b", key), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(create(HKEY_CURRENT_USER, u"\\a", key), ERROR_INVALID_PARAMETER);
  // A key name may have up to 255 characters; 256 is the first length refused. The failed calls
  // leave key empty, so the successful one below can fill it.
  EXPECT_EQ(create(HKEY_CURRENT_USER, std::u16string(256, u'k').c_str(), key), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(create(HKEY_CURRENT_USER, std::u16string(255, u'k').c_str(), key), ERROR_SUCCESS);
  // Without a place to store the handle, the call is refused.
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"a", 0, nullptr, 0, KEY_WRITE, nullptr, nullptr, nullptr),
            ERROR_INVALID_PARAMETER);
}
