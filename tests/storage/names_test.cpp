// Element names: what may be created and what is refused.
#include "storage_support.h"

namespace storage_test {
namespace {

// Tries element names on a new storage. Each NameCase gives a name and the code that CreateStream
// must return; an accepted name is also written, committed and read back from the reopened file,
// while a refused one must leave the stream pointer empty. A separate test covers null names, null
// out arguments and a nonzero reserved argument.
struct NameCase {
  const char* what;
  std::u16string name;
  HRESULT create;
};

class ElementNames : public StorageTest, public ::testing::WithParamInterface<NameCase> {};

// The limit is 31 characters: a directory entry keeps 64 bytes for the name, which is 32 UTF-16
// units with the terminator. The rows with 31 and 32 stand on either side of it.
INSTANTIATE_TEST_SUITE_P(
    Table, ElementNames,
    ::testing::Values(NameCase{"one character", u"a", S_OK},
                      NameCase{"31 characters", std::u16string(31, u'x'), S_OK},
                      NameCase{"spaces and digits", u"Animation 2", S_OK},
                      NameCase{"control character prefix", u"\x05SummaryInformation", S_OK},
                      NameCase{"beyond Latin", u"Анимация", S_OK},
                      NameCase{"empty", u"", STG_E_INVALIDNAME},
                      NameCase{"32 characters", std::u16string(32, u'x'), STG_E_INVALIDNAME},
                      NameCase{"slash", u"a/b", STG_E_INVALIDNAME},
                      NameCase{"backslash", u"a\\b", STG_E_INVALIDNAME},
                      NameCase{"colon", u"a:b", STG_E_INVALIDNAME},
                      NameCase{"exclamation mark", u"!", STG_E_INVALIDNAME}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_P(ElementNames, CreateAcceptsOrRefuses) {
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfile(Wide(File("names.stg")).c_str(), kSaveMode, 0, storage.put()), S_OK);
  ComPtr<IStream> stream;
  EXPECT_EQ(storage->CreateStream(GetParam().name.c_str(), kNewStreamMode, 0, 0, stream.put()),
            GetParam().create);
  EXPECT_EQ(bool(stream), GetParam().create == S_OK);
  if (!stream) return;
  WriteAllBytes(stream.get(), Pattern(20, 1));
  // The stream is released before the commit and the storage before the reopening, so the listing
  // below comes from the file and not from the object that wrote it.
  stream = nullptr;
  ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
  storage = nullptr;
  storage = OpenForReading(File("names.stg"));
  EXPECT_EQ(ListElements(storage.get()),
            (std::vector<Listed>{{GetParam().name, STGTY_STREAM, 20}}));
}

TEST_F(StorageTest, NullNamesAndOutArgumentsAreRefused) {
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfile(Wide(File("null.stg")).c_str(), kSaveMode, 0, storage.put()), S_OK);
  ComPtr<IStream> stream;
  EXPECT_EQ(storage->CreateStream(nullptr, kNewStreamMode, 0, 0, stream.put()),
            STG_E_INVALIDPOINTER);
  EXPECT_EQ(storage->CreateStream(u"a", kNewStreamMode, 0, 0, nullptr), STG_E_INVALIDPOINTER);
  // The 1 is in a reserved argument, which must be zero.
  EXPECT_EQ(storage->CreateStream(u"a", kNewStreamMode, 1, 0, stream.put()),
            STG_E_INVALIDPARAMETER);
  EXPECT_EQ(storage->OpenStream(nullptr, nullptr, kReadStreamMode, 0, stream.put()),
            STG_E_INVALIDPOINTER);
  // No stream "a" exists here, as the creations above fail. The expected code is still the one for
  // the pointer, so the arguments are checked before the name is looked up.
  EXPECT_EQ(storage->OpenStream(u"a", nullptr, kReadStreamMode, 0, nullptr), STG_E_INVALIDPOINTER);
  // An empty name is a bad name, while a null one is a bad pointer.
  EXPECT_EQ(storage->OpenStream(u"", nullptr, kReadStreamMode, 0, stream.put()), STG_E_INVALIDNAME);
  EXPECT_EQ(storage->Stat(nullptr, STATFLAG_DEFAULT), STG_E_INVALIDPOINTER);
  EXPECT_EQ(storage->EnumElements(0, nullptr, 0, nullptr), STG_E_INVALIDPOINTER);
}

}  // namespace
}  // namespace storage_test
